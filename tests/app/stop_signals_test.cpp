// Stop signals in each state of the program, in forked children (death tests): the code the
// process ends with, and the before-exit hook run first.
#include "platform/process/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace platform;

namespace {

// Marks on standard error that the hook ran; write(2) is what a signal handler may call.
void markHook() noexcept {
    const char text[] = "hook ran\n";
    (void)!write(STDERR_FILENO, text, sizeof text - 1);
}

class StopSignals : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

struct ImmediateCase {
    const char* state;
    bool loopWatches;
    int firstSignal;  // 0: none before the one that ends the process
    int signal;
    int code;
};

TEST_F(StopSignals, OutsideTheLoopOrOnASecondSignalTheProcessEndsAtOnceAfterTheHook) {
    const ImmediateCase cases[] = {
        {"set-up, SIGTERM", false, 0, SIGTERM, 143},
        {"set-up, SIGINT", false, 0, SIGINT, 130},
        {"loop, second SIGINT", true, SIGINT, SIGINT, 130},
        {"loop, SIGINT then SIGTERM", true, SIGINT, SIGTERM, 143},
    };
    for (const ImmediateCase& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EXIT(
            {
                installStopSignals();
                setBeforeImmediateExit(markHook);
                watchStopRequests(c.loopWatches);
                if (c.firstSignal) raise(c.firstSignal);
                raise(c.signal);
                std::fputs("still running\n", stderr);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(c.code), "^hook ran\n$");
    }
}

TEST_F(StopSignals, InTheLoopTheFirstSignalIsARequestTakenOnce) {
    EXPECT_EXIT(
        {
            installStopSignals();
            setBeforeImmediateExit(markHook);
            watchStopRequests(true);
            const bool before = takeStopRequest();
            raise(SIGTERM);
            const bool first = takeStopRequest();
            const bool second = takeStopRequest();
            std::fprintf(stderr, "%d %d %d\n", before, first, second);
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(7), "^0 1 0\n$");
}

TEST_F(StopSignals, ALoopThatDoesNotFinishWithinASecondIsEnded) {
    EXPECT_EXIT(
        {
            installStopSignals();
            setBeforeImmediateExit(markHook);
            watchStopRequests(true);
            raise(SIGINT);
            // A loop held up elsewhere: sleeps are cut short by the timer's signal at most.
            for (int i = 0; i < 30; ++i) usleep(100000);
            std::fputs("not ended\n", stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(130), "^hook ran\n$");
}

TEST_F(StopSignals, ExitAtOnceRunsTheHookAndSkipsExitHandlers) {
    EXPECT_EXIT(
        {
            setBeforeImmediateExit(markHook);
            std::atexit([] { std::fputs("exit handler\n", stderr); });
            exitAtOnce(1);
        },
        ::testing::ExitedWithCode(1), "^hook ran\n$");
}

}  // namespace

namespace {

TEST_F(StopSignals, ASignalIgnoredOnEntryStaysIgnored) {
    EXPECT_EXIT(
        {
            std::signal(SIGINT, SIG_IGN);
            installStopSignals();
            setBeforeImmediateExit(markHook);
            raise(SIGINT);
            std::fputs("still running\n", stderr);
            raise(SIGTERM);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(143), "^still running\nhook ran\n$");
}

}  // namespace
