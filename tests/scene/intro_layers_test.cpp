// The four layers at the edges of their timeline, read back from GL state, feedback and pixels.
#include "app/intro_clock.h"
#include "scene/intro_layers.h"
#include "tests/scene/gl_feedback.h"
#include "tests/scene/scene_fixture.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace scenetest;

constexpr std::array<float, 4> sentinelColour = {0.25f, 0.5f, 0.75f, 1.0f};

// Names a case of a timed table after its time, e.g. At15000ms.
struct AtItsTime {
    template <class Info>
    std::string operator()(const Info& info) const {
        return "At" + std::to_string(info.param.time) + "ms";
    }
};

class IntroLayers : public SceneGl {
protected:
    void SetUp() override {
        SceneGl::SetUp();
        glColor4fv(sentinelColour.data());
    }

    static std::array<float, 4> grey(float c) { return {c, c, c, 1.0f}; }

    // The vertices of the polygons a layer draws, in window coordinates, with colours and
    // texture coordinates. Mesa hands each quad on as two clipped triangles.
    static std::vector<FeedbackVertex> polygonVertices(const std::function<void()>& draw) {
        std::vector<FeedbackVertex> vertices;
        for (const FeedbackPrimitive& p : recordFeedback(GL_3D_COLOR_TEXTURE, draw)) {
            EXPECT_EQ(p.token, GLenum(GL_POLYGON_TOKEN));
            vertices.insert(vertices.end(), p.vertices.begin(), p.vertices.end());
        }
        return vertices;
    }

    // Window coordinates to a pixel rectangle counted from the top left.
    static PixelRect pixelBounds(const std::vector<FeedbackVertex>& vertices) {
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const FeedbackVertex& v : vertices) {
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            bottom = std::min(bottom, v.y);
            top = std::max(top, v.y);
        }
        return {int(std::lround(left)), int(std::lround(frameHeight - top)), int(std::lround(right)),
                int(std::lround(frameHeight - bottom))};
    }

    // The vertex nearest to a window point, counted from the top left.
    static FeedbackVertex vertexNear(const std::vector<FeedbackVertex>& vertices, float x, float yFromTop) {
        const FeedbackVertex* nearest = &vertices.front();
        auto distance = [&](const FeedbackVertex& v) { return std::hypot(v.x - x, (frameHeight - v.y) - yFromTop); };
        for (const FeedbackVertex& v : vertices) {
            if (distance(v) < distance(*nearest)) nearest = &v;
        }
        return *nearest;
    }
};

void expectRect(const PixelRect& actual, const PixelRect& expected, int slack) {
    EXPECT_NEAR(actual.left, expected.left, slack);
    EXPECT_NEAR(actual.top, expected.top, slack);
    EXPECT_NEAR(actual.right, expected.right, slack);
    EXPECT_NEAR(actual.bottom, expected.bottom, slack);
}

// ---- light burst

TEST_F(IntroLayers, LightBurstBefore15SecondsMakesNoGlCall) {
    const std::uint32_t time = 14999;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(drawLightBurst(time), 0);
    EXPECT_EQ(currentColour(), sentinelColour);
    EXPECT_EQ(integerState(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(integerState(GL_BLEND_DST), GL_ONE);
    EXPECT_TRUE(recordFeedback(GL_3D, [&] { drawLightBurst(time); }).empty());
    EXPECT_EQ(FrameImage().litBounds(0).right, 0);
}

struct BurstCase {
    std::uint32_t time;  // ms
    float brightness;
};

void PrintTo(const BurstCase& c, std::ostream* out) { *out << c.time << " ms"; }

class LightBurstBrightness : public IntroLayers, public ::testing::WithParamInterface<BurstCase> {};

// From the first drawn burst on, the blend function stays (GL_ONE, GL_ONE); depth testing is back on.
TEST_P(LightBurstBrightness, SetsItsGreyAndSwitchesTheBlendToAdditive) {
    const std::uint32_t time = GetParam().time;
    EXPECT_EQ(drawLightBurst(time), 1);
    const std::array<float, 4> colour = currentColour();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(colour[i], GetParam().brightness, 1e-5f) << i;
    EXPECT_EQ(colour[3], 1.0f);
    EXPECT_EQ(integerState(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(integerState(GL_BLEND_DST), GL_ONE);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

// 0.8 sin((t - 15000) x 1/6500) worked out in double: 0.122592 at 16 s, 0.300162 at 17.5 s.
INSTANTIATE_TEST_SUITE_P(EdgeTimes, LightBurstBrightness,
                         ::testing::Values(BurstCase{15000, 0.0f}, BurstCase{16000, 0.122592f},
                                           BurstCase{17500, 0.300162f}, BurstCase{17501, 0.3f},
                                           BurstCase{60000, 0.3f}),
                         AtItsTime());

TEST_F(IntroLayers, LightBurstAt15SecondsAddsBlackAndWritesNoDepth) {
    const std::uint32_t time = 15000;
    drawLightBurst(time);
    EXPECT_EQ(FrameImage().litBounds(0).right, 0);
    float depth = 0;
    glReadPixels(320, 240, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(depth, 1.0f);  // drawn with the depth test off
}

// Each copy covers the whole view; at the window's lower left corner the texture shows the
// point the copy's turn has brought there: the first copy turned by +t/55 degrees, the second
// by about -t/55.
TEST_F(IntroLayers, LightBurstCopiesCoverTheViewAndTurnOppositeWays) {
    const std::uint32_t time = 17501;
    const std::vector<FeedbackVertex> vertices = polygonVertices([&] { drawLightBurst(time); });
    ASSERT_FALSE(vertices.empty());
    expectRect(pixelBounds(vertices), {0, 0, frameWidth, frameHeight}, 0);
    std::vector<FeedbackVertex> atCorner;  // the first copy's, then the second's
    for (const FeedbackVertex& v : vertices) {
        if (std::hypot(v.x, v.y) < 0.01f) atCorner.push_back(v);
    }
    ASSERT_EQ(atCorner.size(), 2u);
    const double halfHeight = 1.33 * std::tan(22.5 * M_PI / 180), halfWidth = halfHeight * 4 / 3;
    const double turns[2] = {17501.0 / 55, 17501.0 / 55 - 2 * 17501.0 / 55};  // degrees
    for (int copy = 0; copy < 2; ++copy) {
        SCOPED_TRACE(copy);
        const double angle = -turns[copy] * M_PI / 180;  // back from the view into the quad's own frame
        const double x = -halfWidth * std::cos(angle) + halfHeight * std::sin(angle);
        const double y = -halfWidth * std::sin(angle) - halfHeight * std::cos(angle);
        EXPECT_NEAR(atCorner[copy].texture[0], (x + 1) / 2, 0.005);
        EXPECT_NEAR(atCorner[copy].texture[1], (y + 1) / 2, 0.005);
    }
}

// ---- logo

TEST_F(IntroLayers, LogoSitsInTheUpperLeftUprightAtFullColour) {
    const std::uint32_t time = 15000;
    drawLightBurst(time);  // leaves colour 0 current
    const std::vector<FeedbackVertex> quad = polygonVertices([] { drawLogo(0); });
    ASSERT_EQ(quad.size(), 6u);
    expectRect(pixelBounds(quad), {11, 28, 281, 66}, 1);
    const FeedbackVertex topLeft = vertexNear(quad, 11, 28);
    EXPECT_EQ(topLeft.texture[0], 0.0f);
    EXPECT_EQ(topLeft.texture[1], 1.0f);  // t = 1 is the picture's top row
    for (const FeedbackVertex& v : quad) {
        EXPECT_EQ(std::vector<float>(v.colour, v.colour + 4), (std::vector<float>{1, 1, 1, 1}));
    }
    EXPECT_EQ(currentColour(), grey(1.0f));
    EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D), GLint(logoTexture.textureId));
}

// ---- wireframe

struct DistanceCase {
    std::uint32_t time;  // ms
    float distance;      // model units
};

void PrintTo(const DistanceCase& c, std::ostream* out) { *out << c.time << " ms"; }

class WireframeDistance : public IntroLayers, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(WireframeDistance, MovesTheModelAwayByItsDistance) {
    const std::uint32_t time = GetParam().time;
    EXPECT_EQ(drawWireframe(time), 1);
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_NEAR(-modelView[14], GetParam().distance, 1e-6f);  // the turns come after the move
    EXPECT_EQ(modelView[12], 0.0f);
    EXPECT_EQ(modelView[13], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(EdgeTimes, WireframeDistance,
                         ::testing::Values(DistanceCase{0, 10.0f}, DistanceCase{5000, 5.0f},
                                           DistanceCase{9399, 0.601f}, DistanceCase{9400, 0.6f},
                                           DistanceCase{200000, 0.6f}),
                         AtItsTime());

// ---- greetings

struct GreetingCase {
    std::uint32_t time;  // ms
    float brightness;
    float tLow, tHigh;
};

void PrintTo(const GreetingCase& c, std::ostream* out) { *out << c.time << " ms"; }

class GreetingLine : public IntroLayers, public ::testing::WithParamInterface<GreetingCase> {};

// Each quad is the same stretched strip near the bottom, showing its band upright: the top left
// corner takes s = 0 and the band's top.
TEST_P(GreetingLine, ShowsItsBandAtItsBrightness) {
    const GreetingCase& line = GetParam();
    const std::uint32_t time = line.time;
    const std::vector<FeedbackVertex> quad = polygonVertices([&] { drawGreetings(time); });
    ASSERT_EQ(quad.size(), 6u);
    expectRect(pixelBounds(quad), {88, 428, 552, 457}, 1);
    const FeedbackVertex topLeft = vertexNear(quad, 88, 428);
    const FeedbackVertex bottomRight = vertexNear(quad, 552, 457);
    EXPECT_EQ(topLeft.texture[0], 0.0f);
    EXPECT_EQ(topLeft.texture[1], line.tHigh);
    EXPECT_EQ(bottomRight.texture[0], 1.0f);
    EXPECT_EQ(bottomRight.texture[1], line.tLow);
    const std::array<float, 4> colour = currentColour();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(colour[i], line.brightness, 1e-4f) << i;
}

INSTANTIATE_TEST_SUITE_P(EdgeTimes, GreetingLine,
                         ::testing::Values(GreetingCase{0, 0.0f, 0.88f, 1.0f}, GreetingCase{9999, 0.4796f, 0.88f, 1.0f},
                                           GreetingCase{10000, 0.0f, 0.75f, 0.88f},
                                           GreetingCase{16285, 0.8f, 0.75f, 0.88f},
                                           GreetingCase{69999, 0.4796f, 0.125f, 0.25f},
                                           GreetingCase{70000, 0.0f, 0.0f, 0.125f},
                                           GreetingCase{81780, 0.8f, 0.0f, 0.125f},
                                           GreetingCase{95000, -0.15245f, 0.0f, 0.125f}),
                         AtItsTime());

TEST_F(IntroLayers, GreetingWithNegativeBrightnessShowsNothing) {
    const std::uint32_t time = 95000;
    drawGreetings(time);
    EXPECT_LT(currentColour()[0], 0.0f);  // passed on unclamped
    EXPECT_EQ(FrameImage().litBounds(0).right, 0);
}

class NoGreeting : public IntroLayers, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(NoGreeting, DrawsNothingFrom100SecondsOn) {
    const std::uint32_t time = GetParam();
    EXPECT_EQ(drawGreetings(time), 1);
    EXPECT_TRUE(polygonVertices([&] { drawGreetings(time); }).empty());
    EXPECT_EQ(currentColour(), sentinelColour);
}

INSTANTIATE_TEST_SUITE_P(Times, NoGreeting, ::testing::Values(100000u, 100004u, 250000u, 4294967295u));

// ---- the fade to black

TEST_F(IntroLayers, DarkeningScalesEveryPixelAndLeavesTheStateAsItWas) {
    drawIntroFrame(24000);
    const FrameImage full;
    const GLint blendSource = integerState(GL_BLEND_SRC), blendDestination = integerState(GL_BLEND_DST);
    const std::array<float, 4> colour = currentColour();
    darkenFrame(0.5f);
    const FrameImage half;
    int lit = 0;
    for (int y = 0; y < frameHeight; y += 3) {
        for (int x = 0; x < frameWidth; x += 3) {
            const Rgb before = full.at(x, y), after = half.at(x, y);
            if (before.r + before.g + before.b > 0) ++lit;
            EXPECT_NEAR(after.r, before.r / 2.0, 1.0) << x << ", " << y;
            EXPECT_NEAR(after.g, before.g / 2.0, 1.0) << x << ", " << y;
            EXPECT_NEAR(after.b, before.b / 2.0, 1.0) << x << ", " << y;
        }
    }
    EXPECT_GT(lit, 1000);  // the frame at 24 s has plenty to darken
    EXPECT_EQ(integerState(GL_BLEND_SRC), blendSource);
    EXPECT_EQ(integerState(GL_BLEND_DST), blendDestination);
    EXPECT_EQ(currentColour(), colour);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(integerState(GL_MATRIX_MODE), GL_MODELVIEW);
}

TEST_F(IntroLayers, DarkeningToNothingIsBlackAndAtFullLevelChangesNothing) {
    drawIntroFrame(24000);
    const FrameImage full;
    darkenFrame(1.0f);
    EXPECT_GT(FrameImage().litBounds(0).right, 0);
    EXPECT_TRUE(recordFeedback(GL_3D, [] { darkenFrame(1.0f); }).empty());
    darkenFrame(0.0f);
    EXPECT_EQ(FrameImage().litBounds(0).right, 0);
}

}  // namespace
