// The intro clock, halving its distance to the true elapsed time on every frame.
#include "app/intro_clock.h"

#include "platform/clock.h"

std::uint32_t introTime = 0;

namespace {
std::uint32_t startTicks = 0;  // tick count at entry
}

void startIntroClock() {
    startTicks = platform::clock().tickCount();
    introTime = 0;
}

void advanceIntroClock() { introTime = nextIntroTime(platform::clock().tickCount(), startTicks, introTime); }
