#include "platform/window/swap_wait_detector.h"

#include <algorithm>

namespace platform {

void SwapWaitDetector::swapReturned(std::uint64_t microseconds, std::uint32_t refreshMicroseconds) {
    if (seen >= intervalsJudged) return;  // judged once, for the whole run
    if (seen >= 0) intervals[std::size_t(seen)] = microseconds - lastReturn;
    lastReturn = microseconds;
    if (++seen < intervalsJudged) return;
    // The median, so a slow first frame or one late swap does not decide.
    std::array<std::uint64_t, intervalsJudged> sorted = intervals;
    std::nth_element(sorted.begin(), sorted.begin() + intervalsJudged / 2, sorted.end());
    waits = sorted[intervalsJudged / 2] * 4 >= std::uint64_t(refreshMicroseconds) * 3;
}

}  // namespace platform
