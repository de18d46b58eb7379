// Tells from the times at which swaps return whether they wait for the display's refresh.
// Xvfb and GPU-less machines accept a swap interval yet return at once; on a real screen a
// synchronised swap returns about one refresh period after the previous one.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

class SwapWaitDetector {
public:
    static constexpr int intervalsJudged = 8;

    // A swap returned at this time (microseconds, any fixed origin) on a display that
    // refreshes every refreshMicroseconds.
    void swapReturned(std::uint64_t microseconds, std::uint32_t refreshMicroseconds);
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
