// A clock a test sets by hand; each sleep marks the start of one main-loop pass.
#pragma once

#include "platform/process/clock.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace testsupport {

// Thrown by the clock when a loop went on even after its quit was posted.
struct RunawayLoop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TestClock final : public platform::Clock {
public:
    std::uint32_t ticks = 0;
    int sleeps = 0;
    // Called at every sleep with the number of sleeps so far (1 for the first).
    std::function<void(int)> onSleep;

    // A loop that sleeps more than passLimit times fails the test and is made to end: first
    // through its own way out, a posted WM_QUIT (so its teardown runs), and if it still goes
    // on, by RunawayLoop thrown from the sleep. An assertion inside onSleep could only leave
    // the callback, never the loop.
    int passLimit = 1000;
    static constexpr int runawayExitCode = 125;
    static constexpr int passesAfterQuit = 10;

    TestClock() { platform::installClock(this); }
    ~TestClock() override { platform::installClock(nullptr); }

    std::uint32_t tickCount() override { return ticks; }
    void sleep(std::uint32_t) override {
        ++sleeps;
        if (sleeps == passLimit + 1) {
            ADD_FAILURE() << "the loop did not end within " << passLimit << " passes";
            platform::windowSystem().postQuitMessage(runawayExitCode);
        }
        if (sleeps > passLimit + passesAfterQuit) throw RunawayLoop("the loop went on after its quit");
        if (onSleep && sleeps <= passLimit) onSleep(sleeps);
    }
};

}  // namespace testsupport
