// The fade an intro ends with when it ends with the song's first pass (--once, a recording of the
// whole pass): over the last second picture and sound fall in a straight line to nothing. One
// curve, taken at the picture's intro time and at every sample frame of the sound.
#pragma once

#include "sound/intro_sound.h"

#include <cstddef>
#include <cstdint>

// The level `left` before the end of a fade `length` long (both in one unit): 1 before the fade,
// falling in a straight line to 0 at its end, and 0 after it.
constexpr double fadeOutCurve(std::int64_t left, std::int64_t length) {
    if (left <= 0) return 0.0;
    return left >= length ? 1.0 : double(left) / double(length);
}

namespace introSound {

// The picture's level at an intro time (ms): the fade ends where the first pass does.
constexpr double fadeOutLevel(std::uint32_t time) {
    return fadeOutCurve(std::int64_t(firstPassEnd) - std::int64_t(time), fadeOutLength);
}

}  // namespace introSound

// Scales `frames` sample frames of interleaved 16-bit samples, `channels` to a frame, at `rate`
// Hz: the first of them is sample frame `first` of a fade that ends at sample frame `end`.
void fadeOutSound(std::int16_t* samples, std::size_t frames, int channels, std::int64_t first, std::int64_t end,
                  int rate);
