#include "app/intro_clock.h"

#include <gtest/gtest.h>

namespace {

struct ClockStep {
    std::uint32_t now, start, previous, expected;
};

TEST(IntroClock, StepsHalfwayModulo2To32) {
    const ClockStep steps[] = {
        {1000, 0, 0, 500},                            // the first frame shows half the elapsed time
        {1000, 0, 500, 750},                          // the same tick again still moves the clock
        {1000, 0, 999, 999},                          // a logical shift rounds down
        {0x00000100u, 0xFFFFFF00u, 0, 0x100},         // the tick count wrapped since the start
        {0xFFFFFFFFu, 0, 0xFFFFFFFEu, 0x7FFFFFFEu},   // the sum wraps before the shift
    };
    for (const ClockStep& step : steps) {
        EXPECT_EQ(nextIntroTime(step.now, step.start, step.previous), step.expected)
            << "now " << step.now << " start " << step.start << " previous " << step.previous;
    }
}

}  // namespace
