/*
 * Reads pixels and state back from the current GL context and prepares the scene for the tests
 * built on it. A FrameImage keeps the frame as it was at construction, so two of them can be
 * compared across a draw, while the state helpers ask GL at each call.
 */
#include "tests/scene/scene_fixture.h"

#include <algorithm>

namespace scenetest {

FrameImage::FrameImage() : rgba_(std::size_t(frameWidth) * frameHeight * 4) {
    // at() relies on rows without padding; the setting stays in the context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frameWidth, frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
}

// x and y are not checked and must lie within the frame.
Rgb FrameImage::at(int x, int y) const {
    const std::uint8_t* p = &rgba_[(std::size_t(frameHeight - 1 - y) * frameWidth + x) * 4];  // GL rows run bottom up
    return {p[0], p[1], p[2]};
}

PixelRect FrameImage::litBounds(int threshold) const {
    // Starts inside out, so the first lit pixel sets all four sides. Right is then at least 1, and
    // 0 means none was lit.
    PixelRect bounds{frameWidth, frameHeight, 0, 0};
    for (int y = 0; y < frameHeight; ++y) {
        for (int x = 0; x < frameWidth; ++x) {
            const Rgb c = at(x, y);
            if (std::max({c.r, c.g, c.b}) <= threshold) continue;
            bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                      std::max(bounds.bottom, y + 1)};
        }
    }
    return bounds.right == 0 ? PixelRect{0, 0, 0, 0} : bounds;
}

std::array<float, 4> currentColour() {
    std::array<float, 4> colour{};
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    return colour;
}

std::array<float, 4> currentTextureCoords() {
    std::array<float, 4> coords{};
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, coords.data());
    return coords;
}

// For parameters with a single value only: GL would write further ones past the variable.
GLint integerState(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

void SceneGl::SetUp() {
    HeadlessGl::SetUp();
    projectScene({0, 0, frameWidth, frameHeight});
    // A derived class must set pictures before calling this. The table is withdrawn before the
    // assertion, which returns on failure.
    platform::useResourceTable(pictures);
    const bool setUp = setUpScene();
    platform::useResourceTable(nullptr);
    ASSERT_TRUE(setUp);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);  // as every frame starts
}

}  // namespace scenetest
