// The texture side: nearest power of two on a log scale, capped by the GL maximum.
#include "textures/image_texture_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SideCase {
    int side;
    int maxTextureSize;
    int expected;
};

void PrintTo(const SideCase& c, std::ostream* out) { *out << "side " << c.side << ", largest " << c.maxTextureSize; }

class TextureSideTest : public ::testing::TestWithParam<SideCase> {};

TEST_P(TextureSideTest, PicksTheNearestPowerOfTwoOnALogScale) {
    // No GL context is needed here, because the largest size is passed in as an argument.
    ImageTextureBuilder builder;
    EXPECT_EQ(builder.textureSide(GetParam().side, GetParam().maxTextureSize), GetParam().expected);
}

// Pairs of neighbours straddle the switch points, which lie at a power of two times the square
// root of 2: between 32 and 64 that is about 45.25, so 45 gives 32 and 46 gives 64. Sides below 1
// give 1. The last case shows that the cap is returned as it is, even when 1000 is no power of
// two.
INSTANTIATE_TEST_SUITE_P(
    Sides, TextureSideTest,
    ::testing::Values(SideCase{-7, 2048, 1}, SideCase{0, 2048, 1}, SideCase{1, 2048, 1}, SideCase{2, 2048, 2},
                      SideCase{3, 2048, 4}, SideCase{5, 2048, 4}, SideCase{6, 2048, 8}, SideCase{11, 2048, 8},
                      SideCase{12, 2048, 16}, SideCase{22, 2048, 16}, SideCase{23, 2048, 32},
                      SideCase{45, 2048, 32}, SideCase{46, 2048, 64}, SideCase{90, 2048, 64},
                      SideCase{91, 2048, 128}, SideCase{181, 2048, 128}, SideCase{182, 2048, 256},
                      SideCase{362, 2048, 256}, SideCase{363, 2048, 512}, SideCase{724, 2048, 512},
                      SideCase{1024, 2048, 1024}, SideCase{2048, 2048, 2048}, SideCase{2049, 2048, 2048},
                      SideCase{1500, 1000, 1000}),
    [](const auto& info) {
        // Test names may not hold a minus sign, so -7 becomes SideMinus7Max2048.
        const int side = info.param.side;
        return "Side" + (side < 0 ? "Minus" + std::to_string(-side) : std::to_string(side)) + "Max" +
               std::to_string(info.param.maxTextureSize);
    });

}  // namespace
