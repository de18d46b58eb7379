// Finding a reference rendering of the music in a recording of what a sound server played,
// window by window, with a tolerance for the server's conversions (resampling, float mixing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pulsetest {

// 16-bit stereo, interleaved left/right; positions are in frames (one left and one right sample).
using StereoPcm = std::vector<std::int16_t>;

inline std::size_t framesOf(const StereoPcm& pcm) { return pcm.size() / 2; }

// The first frame with a sample louder than the threshold, or the length when there is none.
std::size_t firstLoudFrame(const StereoPcm& pcm, int threshold);

// Pearson correlation of `frames` frames of a from aFrame and b from bFrame, both channels
// together; 0 when either piece is silent.
double correlation(const StereoPcm& a, std::size_t aFrame, const StereoPcm& b, std::size_t bFrame,
                   std::size_t frames);

struct WindowMatch {
    long shift = 0;           // frames the best match lies after where the window was looked for
    double correlation = 0;   // at that shift
};

// Where reference[referenceFrame, +frames) matches recording best within
// recording[expectedFrame - slack, expectedFrame + slack]; nothing when that reaches past either end.
std::optional<WindowMatch> bestMatch(const StereoPcm& recording, std::size_t expectedFrame,
                                     const StereoPcm& reference, std::size_t referenceFrame, std::size_t frames,
                                     std::size_t slack);

// The reference from referenceStart cut into `count` windows of `frames` frames, each looked for
// where it follows on from recordingStart without a gap or a repeat. A window that is nearly
// silent in the reference (peak under the threshold) cannot be placed; it matches with shift 0
// when the recording is as quiet there, and with correlation 0 otherwise.
std::vector<WindowMatch> followWindows(const StereoPcm& recording, std::size_t recordingStart,
                                       const StereoPcm& reference, std::size_t referenceStart, std::size_t frames,
                                       std::size_t count, std::size_t slack, int quietThreshold);

// The first window that does not follow on: correlation under minCorrelation or shifted by
// more than maxShift frames; nothing when every window does.
std::optional<std::size_t> firstBrokenWindow(const std::vector<WindowMatch>& windows, double minCorrelation,
                                             long maxShift);

}  // namespace pulsetest
