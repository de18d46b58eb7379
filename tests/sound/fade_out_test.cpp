// The fade of an intro that ends with the song's first pass.
#include "sound/intro_sound.h"

#include <gtest/gtest.h>

namespace {

TEST(FadeOut, FallsInAStraightLineOverTheLastSecond) {
    const struct {
        std::uint32_t time;  // ms
        double level;
    } cases[] = {{0, 1.0},      {106519, 1.0}, {106520, 1.0}, {106770, 0.75}, {107020, 0.5},
                 {107519, 0.001}, {107520, 0.0}, {200000, 0.0}, {4294967295u, 0.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(introSound::fadeOutLevel(c.time), c.level) << c.time << " ms";
}

}  // namespace
