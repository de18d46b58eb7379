/*
 * Sets up the projection and the scene once on an offscreen context, which has to be open before
 * any GL call, then for each frame draws, reads the pixels back and rearranges them on the CPU
 * into a buffer of its own.
 */
#include "tests/capture/reference_frames.h"

#include "platform/window/offscreen_gl.h"
#include "scene/intro_layers.h"
#include "scene/scene_projection.h"
#include "scene/scene_setup.h"

#include <GL/gl.h>

#include <cstring>

std::vector<std::vector<std::uint8_t>> renderReferenceFrames(int width, int height, FrameRate fps, long long count) {
    platform::OffscreenGl context;
    if (!context.open(width, height)) return {};
    projectScene({0, 0, width, height});
    setUpScene();
    std::vector<std::vector<std::uint8_t>> frames;
    const std::size_t rowBytes = std::size_t(width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * height);
    for (long long k = 0; k < count; ++k) {
        // Multiplying before dividing keeps the whole milliseconds: frame 1 at 60000/1001 is 1 x
        // 1000 x 1001 / 60000 = 16.
        drawIntroFrame(std::uint32_t(k * 1000 * fps.den / fps.num));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        std::vector<std::uint8_t> frame(rowBytes * height);
        for (int y = 0; y < height; ++y) {
            // glReadPixels returns the bottom row first, so output row 0 comes from row height -
            // 1.
            const std::uint8_t* from = &bottomUp[rowBytes * std::size_t(height - 1 - y)];
            std::uint8_t* to = &frame[rowBytes * std::size_t(y)];
            for (int x = 0; x < width; ++x) {  // R, G, B, A to B, G, R, A
                to[x * 4 + 0] = from[x * 4 + 2];
                to[x * 4 + 1] = from[x * 4 + 1];
                to[x * 4 + 2] = from[x * 4 + 0];
                to[x * 4 + 3] = from[x * 4 + 3];
            }
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}
