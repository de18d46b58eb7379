// The warm-up draw after the first frame on a real headless Mesa context, whenever that frame
// falls: every GL state is as the first frame left it, the frame is cleared, and the frames
// drawn after it are the same.
#include "platform/process/resources.h"
#include "scene/intro_layers.h"
#include "scene/layer_warm_up.h"
#include "scene/scene_projection.h"
#include "scene/scene_setup.h"

#include "tests/support/headless_gl.h"

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The name travels with the values so that a failed comparison of two whole states shows which
// entry differs. Values are compared exactly, with no tolerance.
struct StateValue {
    std::string name;
    std::vector<float> values;
    bool operator==(const StateValue& other) const { return name == other.name && values == other.values; }
};

// GoogleTest prints a StateValue through this operator when an expectation fails.
std::ostream& operator<<(std::ostream& out, const StateValue& state) {
    out << state.name << " =";
    for (float v : state.values) out << ' ' << v;
    return out;
}

// count is how many floats GL writes for the parameter, at most 16, the room glState() gives each
// query.
struct Query {
    const char* name;
    GLenum parameter;
    int count;
};

// Everything a layer reads or changes, and what set-up sets.
const Query queries[] = {
    {"blend src", GL_BLEND_SRC, 1},
    {"blend dst", GL_BLEND_DST, 1},
    {"blend", GL_BLEND, 1},
    {"depth test", GL_DEPTH_TEST, 1},
    {"depth func", GL_DEPTH_FUNC, 1},
    {"depth writemask", GL_DEPTH_WRITEMASK, 1},
    {"texture 2d", GL_TEXTURE_2D, 1},
    {"texture binding", GL_TEXTURE_BINDING_2D, 1},
    {"current colour", GL_CURRENT_COLOR, 4},
    {"current texcoord", GL_CURRENT_TEXTURE_COORDS, 4},
    {"clear colour", GL_COLOR_CLEAR_VALUE, 4},
    {"clear depth", GL_DEPTH_CLEAR_VALUE, 1},
    {"shade model", GL_SHADE_MODEL, 1},
    {"perspective hint", GL_PERSPECTIVE_CORRECTION_HINT, 1},
    {"matrix mode", GL_MATRIX_MODE, 1},
    {"modelview", GL_MODELVIEW_MATRIX, 16},
    {"modelview depth", GL_MODELVIEW_STACK_DEPTH, 1},
    {"projection", GL_PROJECTION_MATRIX, 16},
    {"viewport", GL_VIEWPORT, 4},
    {"attribute stack depth", GL_ATTRIB_STACK_DEPTH, 1},
};

// Reads each entry through glGetFloatv, which converts enums, booleans and integers to float, so
// one type holds them all. The result keeps the order of the queries table.
std::vector<StateValue> glState() {
    std::vector<StateValue> state;
    for (const Query& query : queries) {
        std::vector<float> values(16);
        glGetFloatv(query.parameter, values.data());
        // Cuts off the floats GL did not write, so that only real values are compared and printed.
        values.resize(std::size_t(query.count));
        state.push_back({query.name, values});
    }
    return state;
}

// Rows are 640 x 4 = 2560 bytes, a multiple of 4, so GL's default pack alignment adds no padding
// and the buffer fits exactly.
std::vector<unsigned char> framePixels() {
    std::vector<unsigned char> pixels(640 * 480 * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

class LayerWarmUp : public testsupport::HeadlessGl {
protected:
    void TearDown() override { platform::useResourceTable(nullptr); }
    void SetUp() override {
        // The base class comes first because the scene set-up needs a current context.
        HeadlessGl::SetUp();
        platform::useResourceTable(&platform::introResources);
        projectScene({0, 0, 640, 480});
        ASSERT_TRUE(setUpScene());
    }
};

// The intro's first frame: early, the last before the light burst, the burst's first, later.
const std::uint32_t firstFrameTimes[] = {0, 14999, 15000, 30000};

TEST_F(LayerWarmUp, LeavesEveryStateAsTheFirstFrameLeftIt) {
    // Index 0 relies on "blend src" staying the first row of queries.
    ASSERT_EQ(glState()[0], (StateValue{"blend src", {float(GL_SRC_ALPHA)}}));  // set-up's, before 15 s
    for (std::uint32_t first : firstFrameTimes) {
        SCOPED_TRACE(first);
        // Set-up runs again in each round to bring back its own blend function, since a frame from
        // 15 s on leaves GL_ONE as the source for the next round.
        setUpScene();
        drawIntroFrame(first);
        const std::vector<StateValue> before = glState();
        warmUpLayerStates(first);
        EXPECT_EQ(glState(), before);
        // An unchanged state does not rule out a rejected GL call, so the error flag is checked as
        // well.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(LayerWarmUp, LeavesTheFrameClearedToBlackAndFarDepth) {
    for (std::uint32_t first : firstFrameTimes) {
        SCOPED_TRACE(first);
        drawIntroFrame(first);
        warmUpLayerStates(first);
        std::vector<unsigned char> pixels(640 * 480 * 3);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        // Every byte must be 0: 640 x 480 x 3 = 921600 of them. Counting keeps a failure message
        // to two numbers.
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), long(pixels.size()));
        std::vector<float> depth(640 * 480);
        glReadPixels(0, 0, 640, 480, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        EXPECT_EQ(std::count(depth.begin(), depth.end(), 1.0f), long(depth.size()));
    }
}

TEST_F(LayerWarmUp, FramesAfterItAreTheFramesWithoutIt) {
    // The burst's blend switch carries over from frame to frame, so each run starts fresh.
    auto frames = [](std::uint32_t first, bool warmUp) {
        projectScene({0, 0, 640, 480});
        setUpScene();
        drawIntroFrame(first);
        if (warmUp) warmUpLayerStates(first);
        std::vector<std::vector<unsigned char>> shown;
        // For a first frame at 0 this draws 0, 9000, 14999, 15000, 16000 and 30000 ms. For later
        // first frames the time also steps back to 14999, after the burst has already switched the
        // blend.
        for (std::uint32_t time : {first, first + 9000, 14999u, 15000u, 16000u, 30000u}) {
            drawIntroFrame(time);
            shown.push_back(framePixels());
        }
        return shown;
    };
    for (std::uint32_t first : firstFrameTimes) {
        SCOPED_TRACE(first);
        const auto without = frames(first, false);
        const auto with = frames(first, true);
        ASSERT_EQ(with.size(), without.size());
        // Compared inside EXPECT_TRUE so that a mismatch names the frame instead of printing its
        // 1228800 bytes.
        for (std::size_t i = 0; i < with.size(); ++i) EXPECT_TRUE(with[i] == without[i]) << "frame " << i;
    }
}

}  // namespace
