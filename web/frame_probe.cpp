// The browser tests' way to look at the intro in its page: draws the frame at a given intro time
// on the page's canvas and reads width x height pixels of it back from its bottom-left corner,
// as glReadPixels leaves them (RGBA, rows bottom up).
#include "scene/intro_layers.h"

#include <GL/gl.h>
#include <emscripten.h>

#include <cstdint>
#include <vector>

extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* probeFrame(std::uint32_t introTime, int width, int height) {
    static std::vector<std::uint8_t> pixels;
    pixels.resize(std::size_t(width) * height * 4);
    drawIntroFrame(introTime);
    // WebGL reads RGBA bytes whatever else it offers.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels.data();
}
