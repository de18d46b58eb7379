// Where frame n of a recording at fps frames per second sits in the intro's time and its sound,
// counted from the recording's start. Integer arithmetic on the rate's fraction only: frame times
// and sample counts never drift, whatever the frame rate, 60000/1001 as well as 60.
#pragma once

#include "options/capture_settings.h"

#include <cstdint>

// The intro time of frame n in ms after the start: n x 1000 / fps, rounded down (the scene
// takes whole ms).
constexpr std::uint32_t introTimeOfFrame(std::int64_t n, FrameRate fps) {
    return std::uint32_t(n * 1000 * fps.den / fps.num);
}

// Sample frames at `rate` Hz that lie before frame n: floor(n x rate / fps).
constexpr std::int64_t sampleFramesBefore(std::int64_t n, FrameRate fps, int rate) {
    return n * rate * fps.den / fps.num;
}

// Sample frames mixed for frame n, so that the first n frames hold exactly sampleFramesBefore(n).
constexpr int sampleFramesOfFrame(std::int64_t n, FrameRate fps, int rate) {
    return int(sampleFramesBefore(n + 1, fps, rate) - sampleFramesBefore(n, fps, rate));
}

// The frames whose sound ends at or before sample frame `end`: the largest n with
// sampleFramesBefore(n) <= end.
constexpr std::int64_t framesEndingBy(std::int64_t end, FrameRate fps, int rate) {
    return ((end + 1) * fps.num - 1) / (std::int64_t(rate) * fps.den);
}
