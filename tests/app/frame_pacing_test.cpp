// Frame pacing on the window-system double and a clock whose sleeps move time: vertical
// sync asked first, and no two swaps within one refresh where the swap does not wait.
#include "platform/window/frame_pacer.h"
#include "platform/window/swap_wait_detector.h"

#include "tests/support/window_system_double.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using testsupport::WindowSystemDouble;

namespace {

// Sleeping moves the tick count by exactly the time slept; frames themselves take no time.
class SteppingClock final : public Clock {
public:
    std::uint32_t ticks = 0;
    std::uint32_t slept = 0;
    std::uint32_t tickCount() override { return ticks; }
    void sleep(std::uint32_t milliseconds) override {
        ticks += milliseconds;
        slept += milliseconds;
    }
};

class FramePacing : public ::testing::Test {
protected:
    void SetUp() override {
        windows.onSwap = [this] {
            swapTicks.push_back(clock.ticks);
            windows.log.push_back("swap");
        };
    }

    // Swaps count frames back to back, the clock moving only by `work` ms a frame.
    void swapFrames(int count, std::uint32_t work = 0) {
        for (int frame = 0; frame < count; ++frame) {
            pacer.swap(windows, clock, WindowSystemDouble::dc);
            clock.ticks += work;
        }
    }

    WindowSystemDouble windows;
    SteppingClock clock;
    FramePacer pacer;
    std::vector<std::uint32_t> swapTicks;
};

using Log = std::vector<std::string>;

TEST_F(FramePacing, AsksForAdaptiveSyncThenPlainSyncBeforeTheFirstSwap) {
    struct Case {
        std::set<int> offered;
        Log asked;
    };
    const Case cases[] = {
        {{-1, 0, 1}, {"setSwapInterval(-1)"}},
        {{0, 1}, {"setSwapInterval(-1)", "setSwapInterval(1)"}},
        {{}, {"setSwapInterval(-1)", "setSwapInterval(1)"}},
    };
    for (const Case& c : cases) {
        windows.log.clear();
        windows.swapIntervals = c.offered;
        pacer.start(windows, WindowSystemDouble::window);
        swapFrames(1);
        Log expected = c.asked;
        expected.push_back("swap");
        EXPECT_EQ(windows.log, expected);
    }
}

TEST_F(FramePacing, ASwapThatWaitsForTheDisplayIsNotDelayed) {
    pacer.start(windows, WindowSystemDouble::window);
    swapFrames(30, 1);
    EXPECT_EQ(clock.slept, 0u);
    EXPECT_EQ(windows.swaps, 30);
}

struct PacedCase {
    const char* display;
    std::set<int> offered;
    bool swapWaits;
    int rate;
    std::uint32_t shortestGap;  // ms: the refresh period rounded down
    std::uint32_t secondSpan;   // ms from the first swap to the one a second of refreshes later
};

TEST_F(FramePacing, WhereTheSwapDoesNotWaitNoTwoSwapsFallWithinOneRefresh) {
    const PacedCase cases[] = {
        {"synchronised but not waiting, 60 Hz", {-1, 1}, false, 60, 16, 1000},
        {"no swap interval at all, 60 Hz", {}, true, 60, 16, 1000},
        {"no rate reported: 60 Hz", {1}, false, 0, 16, 1000},
        {"75 Hz", {1}, false, 75, 13, 1000},
    };
    for (const PacedCase& c : cases) {
        SCOPED_TRACE(c.display);
        windows.swapIntervals = c.offered;
        windows.swapWaits = c.swapWaits;
        windows.displayRefreshRate = c.rate;
        swapTicks.clear();
        pacer.start(windows, WindowSystemDouble::window);
        const int perSecond = c.rate > 0 ? c.rate : 60;
        swapFrames(perSecond + 1, 2);
        ASSERT_EQ(swapTicks.size(), std::size_t(perSecond + 1));
        for (std::size_t i = 1; i < swapTicks.size(); ++i) {
            EXPECT_GE(swapTicks[i] - swapTicks[i - 1], c.shortestGap) << "swap " << i;
        }
        // Whole refreshes, not whole milliseconds: the rate holds over a second.
        EXPECT_EQ(swapTicks.back() - swapTicks.front(), c.secondSpan);
    }
}

TEST_F(FramePacing, ALateFrameGoesOutOnTheNextRefreshNotAWholePeriodLater) {
    windows.swapWaits = false;
    pacer.start(windows, WindowSystemDouble::window);
    swapFrames(1);        // refresh 0, at tick 0
    clock.ticks = 20;     // a frame that missed refresh 1 (16.7 ms)
    swapFrames(1);        // goes out on refresh 2
    clock.ticks = 3005;   // minimised for a while: the next refresh (181, at 3016.5 ms), no burst
    swapFrames(2);
    EXPECT_EQ(swapTicks, (std::vector<std::uint32_t>{0, 34, 3017, 3034}));
}

struct DetectorCase {
    const char* display;
    std::vector<std::uint32_t> gaps;  // microseconds between swap returns
    bool waits;
};

TEST(SwapWaitDetector, JudgesByTheMedianGapOfTheFirstSwaps) {
    const std::uint32_t period = 16666;
    const DetectorCase cases[] = {
        {"Xvfb: swaps return at once", {3000, 2900, 3100, 3000, 2800, 3200, 3000, 3000}, false},
        {"a synchronised screen", {16600, 16700, 16650, 16700, 16600, 16700, 16650, 16700}, true},
        {"queued swaps: the first return at once", {200, 300, 16600, 16700, 16650, 16700, 16600, 16700}, true},
        {"one slow frame on Xvfb", {3000, 90000, 3100, 3000, 2800, 3200, 3000, 3000}, false},
        {"not yet judged", {3000, 3000, 3000}, true},
    };
    for (const DetectorCase& c : cases) {
        SCOPED_TRACE(c.display);
        SwapWaitDetector detector;
        std::uint64_t at = 5000000;
        detector.swapReturned(at, period);
        for (std::uint32_t gap : c.gaps) detector.swapReturned(at += gap, period);
        EXPECT_EQ(detector.swapsWait(), c.waits);
        // Judged once: later swaps do not change it.
        for (int i = 0; i < 20; ++i) detector.swapReturned(at += 16666 - (c.waits ? 15000 : 0), period);
        if (c.gaps.size() >= std::size_t(SwapWaitDetector::intervalsJudged)) {
            EXPECT_EQ(detector.swapsWait(), c.waits);
        }
    }
}

}  // namespace
