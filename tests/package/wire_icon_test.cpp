// The icon's drawing on a real headless Mesa context: the model fills the square up to its
// margin, centred, at every size the tool writes that fits the test's 640 x 480 context.
#include "tools/icons/wire_icon.h"

#include "tests/support/headless_gl.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct Box {
    int left, right, top, bottom;  // covered pixels' extent, inclusive
};

Box coveredBox(const std::vector<std::uint8_t>& coverage, int size) {
    Box box{size, -1, size, -1};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (coverage[std::size_t(y) * size + x] != 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

class WireIconTest : public testsupport::HeadlessGl, public ::testing::WithParamInterface<int> {};

TEST_P(WireIconTest, FillsTheSquareUpToItsMarginOnTheLongerSideAndIsCentred) {
    const int size = GetParam();
    const std::vector<std::uint8_t> coverage = renderWireCoverage(size, 4);
    ASSERT_EQ(coverage.size(), std::size_t(size) * size);
    const Box box = coveredBox(coverage, size);
    ASSERT_GE(box.right, 0) << "nothing drawn";

    // 6 % of the side stays free around the model's longer extent; lines may spill a pixel.
    const int width = box.right - box.left + 1;
    const int height = box.bottom - box.top + 1;
    const double filled = 0.88 * size;
    EXPECT_NEAR(std::max(width, height), filled, 2.0);
    EXPECT_LE(std::min(width, height), std::max(width, height));
    EXPECT_LE(std::abs(box.left - (size - 1 - box.right)), 2);
    EXPECT_LE(std::abs(box.top - (size - 1 - box.bottom)), 2);
}

TEST_P(WireIconTest, InksLessThanHalfTheSquareAsAWireframeShould) {
    const int size = GetParam();
    const std::vector<std::uint8_t> coverage = renderWireCoverage(size, 4);
    double ink = 0.0;
    for (std::uint8_t c : coverage) ink += c / 255.0;
    // Lines, not a filled shape: even at 16 pixels, where they blur together, the square
    // stays mostly see-through.
    EXPECT_GT(ink, 0.05 * double(coverage.size()));
    EXPECT_LT(ink, 0.5 * double(coverage.size()));
}

INSTANTIATE_TEST_SUITE_P(IconSizes, WireIconTest, ::testing::Values(16, 32, 48, 64, 112));

}  // namespace
