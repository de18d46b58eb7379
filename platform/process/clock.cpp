// The system clock: CLOCK_MONOTONIC truncated to 32 bits, so it wraps as a tick count does.
#include "platform/process/clock.h"

#include <ctime>

namespace platform {
namespace {

class SystemClock final : public Clock {
public:
    std::uint32_t tickCount() override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const std::uint64_t ms = std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1000000u;
        return static_cast<std::uint32_t>(ms);
    }
    void sleep(std::uint32_t milliseconds) override {
        timespec pause{time_t(milliseconds / 1000u), long(milliseconds % 1000u) * 1000000L};
        while (nanosleep(&pause, &pause) != 0) {
        }
    }
};

SystemClock systemClock;
Clock* installed = &systemClock;

}  // namespace

Clock& clock() { return *installed; }
void installClock(Clock* clock) { installed = clock ? clock : &systemClock; }

}  // namespace platform
