// The intro clock: smoothed milliseconds since start-up, from which every motion is computed.
#pragma once

#include <cstdint>

// Written once per drawn frame by the main loop; read by the layers.
extern std::uint32_t introTime;

// Takes the start tick and sets the clock to 0.
void startIntroClock();
// Moves the clock halfway from its last value towards the true elapsed time.
void advanceIntroClock();

// The arithmetic of one step, modulo 2^32 with a logical shift.
constexpr std::uint32_t nextIntroTime(std::uint32_t now, std::uint32_t start, std::uint32_t previous) {
    return std::uint32_t(now - start + previous) >> 1;
}
