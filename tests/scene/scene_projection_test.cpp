// Where the 4:3 scene sits in frames of every shape: the letterbox rule's one table.
#include "scene/scene_projection.h"

#include "tests/support/headless_gl.h"

#include <GL/gl.h>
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

// Lines are a pixel wide up to 480 lines and as wide as the picture is tall over 480 above,
// where the frame is multisampled; frames of any shape follow the height of their scene.
struct LineWidthCase {
    int height;
    float width;  // pixels
    int samples;  // per pixel
};

class SceneLines : public testsupport::HeadlessGl, public ::testing::WithParamInterface<LineWidthCase> {};

TEST_P(SceneLines, KeepTheirLookAtEverySize) {
    const LineWidthCase& c = GetParam();
    projectScene({0, 0, c.height * 4 / 3, c.height});
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, c.width);
    EXPECT_FLOAT_EQ(sceneLineWidth(c.height), c.width);
    EXPECT_EQ(sceneSamples(c.height * 4 / 3, c.height), c.samples);
    EXPECT_EQ(sceneSamples(c.height * 2, c.height), c.samples) << "2:1, bars left and right";
    EXPECT_EQ(sceneSamples(c.height * 4 / 3, c.height * 2), c.samples) << "2:3, bars above and below";
}

INSTANTIATE_TEST_SUITE_P(Heights, SceneLines,
                         ::testing::Values(LineWidthCase{48, 1.0f, 0}, LineWidthCase{480, 1.0f, 0},
                                           LineWidthCase{482, 482.0f / 480.0f, 4}, LineWidthCase{960, 2.0f, 4},
                                           LineWidthCase{1080, 2.25f, 4}, LineWidthCase{2160, 4.5f, 4}),
                         [](const auto& info) { return std::to_string(info.param.height) + "Lines"; });

}  // namespace
