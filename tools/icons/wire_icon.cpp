// Renders the pocket computer's strips in white on black and box-filters them down to coverage.
#include "tools/icons/wire_icon.h"

#include "scene/wire_model.h"
#include "scene/wire_model_data.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>

namespace {

// A turn that shows the front features and the depth walls of the body together.
constexpr float turnAboutY = -28.0f;  // degrees
constexpr float tiltAboutX = 18.0f;   // degrees
constexpr float margin = 0.06f;       // share of the icon left free on each side

struct Extent {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
};

// Widens the extent by the outline points on both planes as the modelview matrix (column
// major) places them on screen.
void include(Extent& extent, const float* m, const wire_model::Point* points, int count) {
    for (int i = 0; i < count; ++i) {
        const wire_model::Point p = points[i];
        for (float z : {wire_model::backPlane, wire_model::frontPlane}) {
            const float x = m[0] * p.x + m[4] * p.y + m[8] * z + m[12];
            const float y = m[1] * p.x + m[5] * p.y + m[9] * z + m[13];
            extent.left = std::min(extent.left, x);
            extent.right = std::max(extent.right, x);
            extent.bottom = std::min(extent.bottom, y);
            extent.top = std::max(extent.top, y);
        }
    }
}

// An orthographic square around the turned body, centred, with the margin on its longer side.
void fitProjection() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(tiltAboutX, 1.0f, 0.0f, 0.0f);
    glRotatef(turnAboutY, 0.0f, 1.0f, 0.0f);
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    Extent e;
    include(e, m, wire_model::bodyOutline, wire_model::bodyPointCount);
    include(e, m, wire_model::bump, wire_model::bumpPointCount);
    const float half = std::max(e.right - e.left, e.top - e.bottom) / 2.0f / (1.0f - 2.0f * margin);
    const float cx = (e.left + e.right) / 2.0f;
    const float cy = (e.bottom + e.top) / 2.0f;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(cx - half, cx + half, cy - half, cy + half, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace

std::vector<std::uint8_t> renderWireCoverage(int size, int supersample) {
    const int side = size * supersample;
    glViewport(0, 0, side, side);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // One icon pixel wide up to 64 pixels, then thicker, so large icons do not look hairline.
    glLineWidth(float(std::max(1, size / 64) * supersample));
    fitProjection();
    wireModel.emitGeometry();
    glFinish();

    std::vector<std::uint8_t> pixels(std::size_t(side) * side);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, side, side, GL_RED, GL_UNSIGNED_BYTE, pixels.data());

    // GL rows run bottom up; icon rows top down.
    std::vector<std::uint8_t> coverage(std::size_t(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned sum = 0;
            for (int sy = 0; sy < supersample; ++sy)
                for (int sx = 0; sx < supersample; ++sx)
                    sum += pixels[std::size_t(y * supersample + sy) * side + x * supersample + sx];
            coverage[std::size_t(size - 1 - y) * size + x] = std::uint8_t(sum / (supersample * supersample));
        }
    }
    return coverage;
}
