// The model as display list 1 holds it, replayed in feedback mode with identity matrices.
#include "scene/scene_setup.h"
#include "tests/scene/gl_feedback.h"
#include "tests/support/headless_gl.h"

#include <algorithm>
#include <cmath>

namespace {

using scenetest::FeedbackPrimitive;
using scenetest::recordFeedback;

constexpr float backZ = -0.0039611f;
constexpr float frontZ = 0.0426372f;
constexpr float mirrorX = -0.002512f;
constexpr float tolerance = 2e-6f;

struct ModelVertex {
    float x, y, z;
};

struct Strip {
    std::vector<ModelVertex> vertices;
};

bool near(float a, float b) { return std::fabs(a - b) <= tolerance; }

class WireModelList : public testsupport::HeadlessGl {
protected:
    void SetUp() override {
        HeadlessGl::SetUp();
        ASSERT_TRUE(setUpScene());
        glViewport(0, 0, 640, 480);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
        strips = replay();
    }

    // Window coordinates back to model units: the viewport maps -1..1 onto 640 x 480, depth onto 0..1.
    static ModelVertex model(const scenetest::FeedbackVertex& v) {
        return {v.x / 320.0f - 1.0f, v.y / 240.0f - 1.0f, v.z * 2.0f - 1.0f};
    }

    // Mesa sends every segment as a line token, without the reset token that would mark a
    // strip's start; no strip of the model begins where the one before it ended, so a segment
    // that does not continue the last one starts a strip.
    static std::vector<Strip> replay() {
        std::vector<Strip> strips;
        const scenetest::FeedbackVertex* last = nullptr;
        const auto lines = recordFeedback(GL_3D, [] { glCallList(modelList); });
        for (const FeedbackPrimitive& line : lines) {
            if (line.token != GL_LINE_TOKEN && line.token != GL_LINE_RESET_TOKEN) {
                ADD_FAILURE() << "not a line: token " << line.token;
                continue;
            }
            const auto& from = line.vertices[0];
            if (!last || from.x != last->x || from.y != last->y || from.z != last->z) {
                strips.push_back({{model(from)}});
            }
            strips.back().vertices.push_back(model(line.vertices[1]));
            last = &line.vertices[1];
        }
        return strips;
    }

    std::vector<ModelVertex> allVertices() const {
        std::vector<ModelVertex> all;
        for (const Strip& strip : strips) all.insert(all.end(), strip.vertices.begin(), strip.vertices.end());
        return all;
    }

    std::vector<Strip> strips;
};

TEST_F(WireModelList, Holds48StripsOf313VerticesAndLeavesWhiteCurrent) {
    EXPECT_EQ(strips.size(), 48u);
    EXPECT_EQ(allVertices().size(), 313u);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{1, 1, 1, 1}));
}

// The emission order: each group's strip count, vertices per strip and where its first strip starts.
struct StripGroup {
    const char* content;
    int strips;
    int verticesEach;
    ModelVertex firstVertex;
};

const StripGroup emissionOrder[] = {
    {"body outline, back", 1, 24, {0.0646763f, 0.179175f, backZ}},
    {"body walls", 23, 4, {0.0646763f, 0.179175f, frontZ}},
    {"body outline, front, reversed", 1, 24, {0.0646763f, 0.179175f, frontZ}},
    {"lower edge of the top section", 1, 6, {0.0781139f, 0.173238f, frontZ}},
    {"slot lines", 4, 2, {0.0310821f, 0.166971f, frontZ}},
    {"small circle, from its left", 1, 17, {0.0579576f - 0.0067188f, 0.166971f, frontZ}},
    {"bump outline, front", 1, 5, {-0.136889f, 0.110571f, frontZ}},
    {"bump walls", 4, 4, {-0.150326f, 0.135638f, backZ}},
    {"bump outline, back, reversed", 1, 5, {-0.136889f, 0.166971f, backZ}},
    {"screen, from its top left", 1, 6, {-0.110013f, 0.123105f, frontZ}},
    {"buttons, lower left first, from its left", 4, 17, {-0.0898569f - 0.0067188f, -0.127563f, frontZ}},
    {"pad outer oval, from its right", 1, 17, {-0.002512f + 0.0671884f, -0.133829f, frontZ}},
    {"pad cross", 4, 2, {-0.00923097f, -0.133829f, frontZ}},
    {"pad inner oval, from its right", 1, 17, {-0.002512f + 0.0604698f, -0.133829f, frontZ}},
};

TEST_F(WireModelList, EmitsItsGroupsInOrder) {
    std::size_t strip = 0;
    for (const StripGroup& group : emissionOrder) {
        SCOPED_TRACE(group.content);
        ASSERT_LE(strip + group.strips, strips.size());
        const ModelVertex first = strips[strip].vertices.front();
        EXPECT_TRUE(near(first.x, group.firstVertex.x) && near(first.y, group.firstVertex.y) &&
                    near(first.z, group.firstVertex.z))
            << first.x << ", " << first.y << ", " << first.z;
        for (int i = 0; i < group.strips; ++i, ++strip) {
            EXPECT_EQ(strips[strip].vertices.size(), std::size_t(group.verticesEach)) << "strip " << strip;
        }
    }
    EXPECT_EQ(strip, strips.size());
}

TEST_F(WireModelList, SpansTheSilhouetteOnTwoPlanes) {
    const std::vector<ModelVertex> all = allVertices();
    auto byX = [](const ModelVertex& a, const ModelVertex& b) { return a.x < b.x; };
    auto byY = [](const ModelVertex& a, const ModelVertex& b) { return a.y < b.y; };
    EXPECT_NEAR(std::min_element(all.begin(), all.end(), byX)->x, -0.157045f, tolerance);  // the bump's tip
    EXPECT_NEAR(std::max_element(all.begin(), all.end(), byX)->x, 0.131865f, tolerance);
    EXPECT_NEAR(std::min_element(all.begin(), all.end(), byY)->y, -0.165162f, tolerance);
    EXPECT_NEAR(std::max_element(all.begin(), all.end(), byY)->y, 0.198305f, tolerance);

    // Without the bump (strips 31 to 36, counted from 0) the body starts at -0.136889.
    float bodyLeft = 1.0f;
    for (std::size_t s = 0; s < strips.size(); ++s) {
        if (s >= 31 && s <= 36) continue;
        for (const ModelVertex& v : strips[s].vertices) bodyLeft = std::min(bodyLeft, v.x);
    }
    EXPECT_NEAR(bodyLeft, -0.136889f, tolerance);

    for (const ModelVertex& v : all) {
        EXPECT_TRUE(near(v.z, frontZ) || near(v.z, backZ)) << "z " << v.z;
    }
}

// Everything but the small circle (strip 30, counted from 0) and the bump (strips 31 to 36)
// mirrors onto itself about x = -0.002512.
TEST_F(WireModelList, IsMirrorSymmetricButForTheSmallCircleAndTheBump) {
    std::vector<ModelVertex> symmetric;
    for (std::size_t s = 0; s < strips.size(); ++s) {
        if (s >= 30 && s <= 36) continue;
        symmetric.insert(symmetric.end(), strips[s].vertices.begin(), strips[s].vertices.end());
    }
    for (const ModelVertex& v : symmetric) {
        const float mirroredX = 2.0f * mirrorX - v.x;
        const bool found = std::any_of(symmetric.begin(), symmetric.end(), [&](const ModelVertex& w) {
            return std::fabs(w.x - mirroredX) < 1e-5f && near(w.y, v.y) && near(w.z, v.z);
        });
        EXPECT_TRUE(found) << "no mirror image of " << v.x << ", " << v.y << ", " << v.z;
    }
}

// The small circle and the buttons start at their left and run clockwise, the pad ovals start at
// their right and run counter-clockwise: either way the second vertex lies above the first, and
// each closes on its first vertex.
TEST_F(WireModelList, EllipsesRunTheirWayAndClose) {
    for (std::size_t s : {30, 38, 39, 40, 41, 42, 47}) {
        const std::vector<ModelVertex>& v = strips[s].vertices;
        ASSERT_EQ(v.size(), 17u) << "strip " << s;
        EXPECT_GT(v[1].y, v[0].y) << "strip " << s;
        EXPECT_TRUE(v[16].x == v[0].x && v[16].y == v[0].y && v[16].z == v[0].z) << "strip " << s;
    }
}

// The strips that carry depth: both outlines' walls; every other feature lies on the front plane.
TEST_F(WireModelList, HasDepthOnlyInTheOutlinesOfBodyAndBump) {
    for (std::size_t s = 0; s < strips.size(); ++s) {
        const bool isWall = (s >= 1 && s <= 23) || (s >= 32 && s <= 35);
        const bool onBack = s == 0 || s == 36;
        if (!isWall) {
            for (const ModelVertex& v : strips[s].vertices) {
                EXPECT_TRUE(near(v.z, onBack ? backZ : frontZ)) << "strip " << s << " z " << v.z;
            }
        } else {
            EXPECT_TRUE(near(strips[s].vertices[0].z, s < 24 ? frontZ : backZ)) << "wall " << s;
            EXPECT_TRUE(near(strips[s].vertices[1].z, s < 24 ? backZ : frontZ)) << "wall " << s;
        }
    }
}

}  // namespace
