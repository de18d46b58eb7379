// The intro clock, halving its distance to the true elapsed time on every frame.
#include "app/intro_clock.h"

std::uint32_t IntroClock::advance(std::uint32_t nowTicks) {
    time_ = nextIntroTime(nowTicks, startTicks_, time_);
    return time_;
}
