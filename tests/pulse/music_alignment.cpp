/*
 * Compares pieces of PCM by correlation, so that a change of volume alone does not spoil a match.
 * bestMatch slides one reference window over a range of recording positions, followWindows repeats
 * that for consecutive windows, and firstBrokenWindow judges the results. The functions share no
 * state; correlation does no bounds checks, so its caller must make sure that both pieces lie
 * inside their vectors.
 */
#include "tests/pulse/music_alignment.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pulsetest {
namespace {

// The range is clipped at the end of pcm, and a range wholly beyond it gives 0. Samples are
// widened to int before abs, so -32768 becomes 32768 without overflow.
int peak(const StereoPcm& pcm, std::size_t frame, std::size_t frames) {
    int loudest = 0;
    for (std::size_t i = frame * 2; i < (frame + frames) * 2 && i < pcm.size(); ++i)
        loudest = std::max(loudest, std::abs(int(pcm[i])));
    return loudest;
}

}  // namespace

std::size_t firstLoudFrame(const StereoPcm& pcm, int threshold) {
    const auto loud = std::find_if(pcm.begin(), pcm.end(), [&](std::int16_t s) { return std::abs(int(s)) > threshold; });
    // Turns a sample index into a frame: index 7, a right sample, lies in frame 3.
    return std::size_t(loud - pcm.begin()) / 2;
}

double correlation(const StereoPcm& a, std::size_t aFrame, const StereoPcm& b, std::size_t bFrame,
                   std::size_t frames) {
    const std::int16_t* x = a.data() + aFrame * 2;
    const std::int16_t* y = b.data() + bFrame * 2;
    const std::size_t n = frames * 2;
    double sumX = 0, sumY = 0, sumXY = 0, sumXX = 0, sumYY = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double u = x[i], v = y[i];
        sumX += u;
        sumY += v;
        sumXY += u * v;
        sumXX += u * u;
        sumYY += v * v;
    }
    const double covariance = sumXY - sumX * sumY / double(n);
    const double spreadX = sumXX - sumX * sumX / double(n), spreadY = sumYY - sumY * sumY / double(n);
    // A piece whose samples are all equal has no spread, and the division below would have a zero
    // divisor.
    if (spreadX <= 0 || spreadY <= 0) return 0;
    return covariance / std::sqrt(spreadX * spreadY);
}

std::optional<WindowMatch> bestMatch(const StereoPcm& recording, std::size_t expectedFrame,
                                     const StereoPcm& reference, std::size_t referenceFrame, std::size_t frames,
                                     std::size_t slack) {
    // Tested before the loop because positions are unsigned: with expectedFrame under slack, the
    // subtraction would wrap round to a huge position.
    if (expectedFrame < slack || expectedFrame + slack + frames > framesOf(recording) ||
        referenceFrame + frames > framesOf(reference))
        return std::nullopt;
    // -2 lies below every possible correlation, so the first position tried replaces it. On a tie
    // the earliest position stays.
    WindowMatch best{0, -2};
    for (std::size_t at = expectedFrame - slack; at <= expectedFrame + slack; ++at) {
        const double r = correlation(recording, at, reference, referenceFrame, frames);
        if (r > best.correlation) best = {long(at) - long(expectedFrame), r};
    }
    return best;
}

std::vector<WindowMatch> followWindows(const StereoPcm& recording, std::size_t recordingStart,
                                       const StereoPcm& reference, std::size_t referenceStart, std::size_t frames,
                                       std::size_t count, std::size_t slack, int quietThreshold) {
    std::vector<WindowMatch> windows;
    for (std::size_t k = 0; k < count; ++k) {
        // Counted from the start and not from the previous match, so a gap goes on showing in the
        // later windows instead of being absorbed.
        const std::size_t expected = recordingStart + k * frames, referenceFrame = referenceStart + k * frames;
        if (peak(reference, referenceFrame, frames) < quietThreshold) {
            const bool quietToo = peak(recording, expected, frames) < quietThreshold;
            windows.push_back({0, quietToo ? 1.0 : 0.0});
            continue;
        }
        const std::optional<WindowMatch> match =
            bestMatch(recording, expected, reference, referenceFrame, frames, slack);
        // A window without room for its search gets correlation 0, which firstBrokenWindow reports
        // for any positive minCorrelation.
        windows.push_back(match.value_or(WindowMatch{0, 0}));
    }
    return windows;
}

std::optional<std::size_t> firstBrokenWindow(const std::vector<WindowMatch>& windows, double minCorrelation,
                                             long maxShift) {
    for (std::size_t k = 0; k < windows.size(); ++k)
        if (windows[k].correlation < minCorrelation || std::labs(windows[k].shift) > maxShift) return k;
    return std::nullopt;
}

}  // namespace pulsetest
