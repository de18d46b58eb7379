// Millisecond tick count and sleep, replaceable by a test clock.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps modulo 2^32.
    virtual std::uint32_t tickCount() = 0;
    virtual void sleep(std::uint32_t milliseconds) = 0;
};

Clock& clock();
// nullptr restores the system clock.
void installClock(Clock* clock);

}  // namespace platform
