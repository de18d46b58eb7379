// The offscreen context the recorder, the frame tool and the GL tests draw on: the size and
// pixel format asked for, no display needed, and a second one after the first is closed.
#include "platform/window/offscreen_gl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

struct SizeCase {
    int width, height;
};

void PrintTo(const SizeCase& size, std::ostream* out) { *out << size.width << " x " << size.height; }

class OffscreenContext : public ::testing::TestWithParam<SizeCase> {};

TEST_P(OffscreenContext, HasTheSizeAndFormatAskedForWithoutADisplay) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const auto [width, height] = GetParam();
    platform::OffscreenGl context;
    ASSERT_TRUE(context.open(width, height)) << context.error();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], width);
    EXPECT_EQ(viewport[3], height);
    EXPECT_EQ(integer(GL_RED_BITS), 8);
    EXPECT_EQ(integer(GL_GREEN_BITS), 8);
    EXPECT_EQ(integer(GL_BLUE_BITS), 8);
    EXPECT_EQ(integer(GL_ALPHA_BITS), 8);
    EXPECT_EQ(integer(GL_DEPTH_BITS), 16);

    // The whole frame reads back what was drawn, corner to corner.
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<unsigned char> pixels(std::size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (std::size_t at : {std::size_t(0), pixels.size() - 4}) {
        EXPECT_EQ(pixels[at], 51);
        EXPECT_EQ(pixels[at + 1], 102);
        EXPECT_EQ(pixels[at + 2], 153);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, OffscreenContext,
                         ::testing::Values(SizeCase{64, 48}, SizeCase{640, 480}, SizeCase{1920, 1080},
                                           SizeCase{3840, 2160}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(OffscreenContextLifetime, ClosesAndOpensAgain) {
    platform::OffscreenGl context;
    ASSERT_TRUE(context.open(128, 96)) << context.error();
    context.close();
    ASSERT_TRUE(context.open(256, 192)) << context.error();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 256);
}

}  // namespace
