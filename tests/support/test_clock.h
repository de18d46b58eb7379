// A clock a test sets by hand; each sleep marks the start of one main-loop pass.
#pragma once

#include "platform/clock.h"

#include <functional>

namespace testsupport {

class TestClock final : public platform::Clock {
public:
    std::uint32_t ticks = 0;
    int sleeps = 0;
    // Called at every sleep with the number of sleeps so far (1 for the first).
    std::function<void(int)> onSleep;

    TestClock() { platform::installClock(this); }
    ~TestClock() override { platform::installClock(nullptr); }

    std::uint32_t tickCount() override { return ticks; }
    void sleep(std::uint32_t) override {
        ++sleeps;
        if (onSleep) onSleep(sleeps);
    }
};

}  // namespace testsupport
