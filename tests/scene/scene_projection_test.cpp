// Where the 4:3 scene sits in frames of every shape: the letterbox rule's one table.
#include "scene/scene_projection.h"

#include <gtest/gtest.h>

namespace {

struct LetterboxCase {
    int width, height;
    ViewportRect expected;  // worked out by hand
};

void PrintTo(const LetterboxCase& frame, std::ostream* out) { *out << frame.width << " x " << frame.height; }

class SceneViewport : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(SceneViewport, CentresTheLargestFourByThreeRectangle) {
    const LetterboxCase& c = GetParam();
    const ViewportRect rect = sceneViewport(c.width, c.height);
    EXPECT_EQ(rect.x, c.expected.x);
    EXPECT_EQ(rect.y, c.expected.y);
    EXPECT_EQ(rect.width, c.expected.width);
    EXPECT_EQ(rect.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(Frames, SceneViewport,
                         ::testing::Values(LetterboxCase{640, 480, {0, 0, 640, 480}},        // 4:3
                                           LetterboxCase{1280, 720, {160, 0, 960, 720}},     // 16:9
                                           LetterboxCase{1920, 1200, {160, 0, 1600, 1200}},  // 16:10
                                           LetterboxCase{1280, 1024, {0, 32, 1280, 960}},    // 5:4
                                           LetterboxCase{3840, 2160, {480, 0, 2880, 2160}},
                                           LetterboxCase{64, 48, {0, 0, 64, 48}},
                                           LetterboxCase{100, 48, {18, 0, 64, 48}},  // 64 wide, 36 over 2
                                           LetterboxCase{64, 100, {0, 26, 64, 48}}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
