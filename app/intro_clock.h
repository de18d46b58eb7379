// The intro clock: smoothed milliseconds since start-up, from which every motion is computed.
// The main loop owns one and passes its time to the frame it draws.
#pragma once

#include <cstdint>

// The arithmetic of one step, modulo 2^32 with a logical shift.
constexpr std::uint32_t nextIntroTime(std::uint32_t now, std::uint32_t start, std::uint32_t previous) {
    return std::uint32_t(now - start + previous) >> 1;
}

class IntroClock {
public:
    // Takes the tick count at the start (ms); the clock reads 0.
    explicit IntroClock(std::uint32_t startTicks) : startTicks_(startTicks) {}
    // Moves the clock halfway from its last value towards the time elapsed at nowTicks, and
    // returns it.
    std::uint32_t advance(std::uint32_t nowTicks) { return time_ = nextIntroTime(nowTicks, startTicks_, time_); }
    // The time elapsed at nowTicks, unsmoothed (ms).
    std::uint32_t elapsed(std::uint32_t nowTicks) const { return nowTicks - startTicks_; }

private:
    std::uint32_t startTicks_;  // tick count at entry
    std::uint32_t time_ = 0;  // ms
};
