// A set-up scene on the headless context with the intro's real 640 x 480 projection, and
// read-back of what the layers left behind.
#pragma once

#include "platform/process/resources.h"
#include "scene/scene_projection.h"
#include "scene/scene_setup.h"
#include "tests/support/headless_gl.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <vector>

namespace scenetest {

constexpr int frameWidth = 640;
constexpr int frameHeight = 480;

// Pixel rectangle counted from the top left, right and bottom exclusive.
struct PixelRect {
    int left, top, right, bottom;
};

struct Rgb {
    int r, g, b;
};

// The colour buffer, read back once.
class FrameImage {
public:
    FrameImage();
    // x from the left, y from the top.
    Rgb at(int x, int y) const;
    // The smallest rectangle holding every pixel whose brightest channel exceeds threshold;
    // all zero when there is none.
    PixelRect litBounds(int threshold) const;

private:
    std::vector<std::uint8_t> rgba_;
};

std::array<float, 4> currentColour();
std::array<float, 4> currentTextureCoords();
GLint integerState(GLenum name);

class SceneGl : public testsupport::HeadlessGl {
protected:
    // Sets up the scene from the pictures of this table and clears the frame.
    void SetUp() override;
    const platform::ResourceTable* pictures = &platform::introResources;
};

}  // namespace scenetest
