// Tells from the times at which swaps return whether they wait for the display's refresh.
// Xvfb and GPU-less machines accept a swap interval yet return at once; on a real screen a
// synchronised swap returns about one refresh period after the previous one.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform {

class SwapWaitDetector {
public:
    static constexpr int intervalsJudged = 8;

    // A swap returned at this time (microseconds, any fixed origin) on a display that
    // refreshes every refreshMicroseconds.
    void swapReturned(std::uint64_t microseconds, std::uint32_t refreshMicroseconds) {
        if (seen >= intervalsJudged) return;  // judged once, for the whole run
        if (seen >= 0) intervals[std::size_t(seen)] = microseconds - lastReturn;
        lastReturn = microseconds;
        if (++seen < intervalsJudged) return;
        // The median, so a slow first frame or one late swap does not decide.
        std::array<std::uint64_t, intervalsJudged> sorted = intervals;
        std::nth_element(sorted.begin(), sorted.begin() + intervalsJudged / 2, sorted.end());
        waits = sorted[intervalsJudged / 2] * 4 >= std::uint64_t(refreshMicroseconds) * 3;
    }

    // True until intervalsJudged intervals were seen; then whether their median was at
    // least three quarters of a refresh period.
    bool swapsWait() const { return waits; }

private:
    std::array<std::uint64_t, intervalsJudged> intervals{};
    int seen = -1;  // intervals recorded; -1 before the first swap
    std::uint64_t lastReturn = 0;
    bool waits = true;
};

}  // namespace platform
