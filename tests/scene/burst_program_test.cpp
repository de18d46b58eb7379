// The burst in one pass against its two passes, in scenes taller than 480 lines of three shapes,
// through the 640 x 480 context's window onto them: the same picture to within the one
// rounding, the copies in the same places, nothing where neither reaches.
#include "scene/burst_program.h"
#include "scene/intro_layers.h"
#include "tests/scene/scene_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

namespace {

using namespace scenetest;

struct BurstCase {
    const char* name;
    ViewportRect scene;  // placed so that the context's 640 x 480 show the part that tells
    std::uint32_t time;  // ms
};

void PrintTo(const BurstCase& c, std::ostream* out) { *out << c.name << " at " << c.time << " ms"; }

class BurstInOnePass : public SceneGl, public ::testing::WithParamInterface<BurstCase> {
protected:
    std::vector<std::uint8_t> burstFrame(bool onePass) {
        const BurstCase& c = GetParam();
        projectScene(c.scene);
        useBurstProgram(onePass);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawLightBurst(c.time);
        std::vector<std::uint8_t> rgba(std::size_t(frameWidth) * frameHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, frameWidth, frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
};

TEST_P(BurstInOnePass, DrawsWhatTwoPassesDraw) {
    ASSERT_TRUE(loadBurstProgram()) << "Mesa runs ARB fragment programs";
    projectScene(GetParam().scene);
    EXPECT_TRUE(burstProgramInUse()) << "taller than 480 lines";
    const std::vector<std::uint8_t> twoPasses = burstFrame(false);
    const std::vector<std::uint8_t> onePass = burstFrame(true);

    std::size_t lit = 0, offByMore = 0;
    int largest = 0;
    for (std::size_t i = 0; i < onePass.size(); i += 4) {
        lit += std::max({twoPasses[i], twoPasses[i + 1], twoPasses[i + 2]}) > 8;
        for (std::size_t channel = i; channel < i + 3; ++channel) {
            const int off = std::abs(int(onePass[channel]) - int(twoPasses[channel]));
            largest = std::max(largest, off);
            offByMore += off > 1;
        }
    }
    EXPECT_GT(lit, std::size_t(frameWidth) * frameHeight / 8) << "the burst is in view";
    // One rounding instead of two: a unit at most, but where a copy's edge falls between two
    // pixels' centres.
    EXPECT_LE(offByMore, onePass.size() / 10000) << "largest difference " << largest;
}

TEST_P(BurstInOnePass, LeavesTheStateAsItFoundIt) {
    burstFrame(true);
    GLint wrapS = 0, wrapT = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    EXPECT_EQ(wrapS, GL_CLAMP);
    EXPECT_EQ(wrapT, GL_CLAMP);
    EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, BurstInOnePass,
    ::testing::Values(
        // 4:3, its middle: both copies fill the view.
        BurstCase{"FourByThree", {-160, -120, 960, 720}, 16000}, BurstCase{"FourByThree", {-160, -120, 960, 720}, 25000},
        BurstCase{"FourByThree", {-160, -120, 960, 720}, 60000},
        // Stretched four times as wide, its left end: one copy, the other, or neither.
        BurstCase{"Wide", {0, 0, 1920, 482}, 25000}, BurstCase{"Wide", {0, 0, 1920, 482}, 33333},
        // Twice as tall as wide, its top.
        BurstCase{"Tall", {0, -480, 482, 964}, 25000}),
    [](const auto& info) { return std::string(info.param.name) + std::to_string(info.param.time) + "ms"; });

}  // namespace
