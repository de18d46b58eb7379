// Where the 4:3 scene sits in frames of every shape: the letterbox rule's one table.
#include "scene/scene_projection.h"

#include "tests/support/headless_gl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// One side of the scene fills the frame and whatever the other leaves over is split into two equal
// margins; expected lists x, y, width, height.
struct LetterboxCase {
    int width, height;
    ViewportRect expected;  // worked out by hand
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failure prints the raw bytes.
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

// At 1280 x 720 the height limits: 720 * 4 / 3 = 960 wide, and the 320 left over gives x = 160. At
// 1280 x 1024 the width limits: 1280 * 3 / 4 = 960 high, and the 64 left over gives y = 32.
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
// where their edges are smooth.
struct LineWidthCase {
    int height;
    float width;  // pixels
    bool smooth;
};

// HeadlessGl is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class SceneLines : public testsupport::HeadlessGl, public ::testing::WithParamInterface<LineWidthCase> {};

TEST_P(SceneLines, KeepTheirLookAtEverySize) {
    const LineWidthCase& c = GetParam();
    projectScene({0, 0, c.height * 4 / 3, c.height});
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, c.width);
    EXPECT_FLOAT_EQ(sceneLineWidth(c.height), c.width);
    EXPECT_EQ(glIsEnabled(GL_LINE_SMOOTH) == GL_TRUE, c.smooth);
}

// A slanted white line added in the scene's way: smooth, its edge pixels take part of its
// colour, as a multisampled frame's do; plain, every pixel is all line or none. The line lies
// in the part of the scene's viewport that the 640 x 480 context shows.
TEST_P(SceneLines, ShadeTheirEdgesByCoverageOnlyWhereTheyWiden) {
    const LineWidthCase& c = GetParam();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    projectScene({0, 0, c.height * 4 / 3, c.height});
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINES);
    glVertex2f(-0.95f, -0.95f);
    glVertex2f(-0.05f, -0.55f);
    glEnd();
    std::vector<GLubyte> pixels(640 * 480 * 4);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPopAttrib();
    std::size_t lit = 0, partly = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        lit += pixels[i] != 0;
        partly += pixels[i] != 0 && pixels[i] != 255;
    }
    EXPECT_GT(lit, 20u);
    if (c.smooth) EXPECT_GT(partly, lit / 4) << "smooth edges";
    else EXPECT_EQ(partly, 0u) << "hard edges";
}

INSTANTIATE_TEST_SUITE_P(Heights, SceneLines,
                         ::testing::Values(LineWidthCase{48, 1.0f, false}, LineWidthCase{480, 1.0f, false},
                                           LineWidthCase{482, 482.0f / 480.0f, true},
                                           LineWidthCase{960, 2.0f, true}, LineWidthCase{1080, 2.25f, true},
                                           LineWidthCase{2160, 4.5f, true}),
                         [](const auto& info) { return std::to_string(info.param.height) + "Lines"; });

}  // namespace
