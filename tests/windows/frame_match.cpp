// Which frame of the Linux build the screen shows: grabs the 640 x 480 window at the X screen's
// top-left, renders the Linux build's frames (the scene on an offscreen Mesa context, as
// tools/scene_frames does) every step from the first intro time to the last, and reports the
// one that matches best. The layers are where the Linux build puts them when nearly every
// pixel is as in one of its frames.
//   frame_match <first ms> <last ms> <step ms>
// prints "best <ms> off <pixels> of 307200, <lit> lit" and the lit pixels of the layers' places
// in the screenshot; exit code 0 when under 2% of the pixels are off, 1 otherwise, 2 when it
// cannot look.
#include "platform/process/resources.h"
#include "platform/window/offscreen_gl.h"
#include "scene/intro_layers.h"
#include "scene/scene_projection.h"
#include "scene/scene_setup.h"

#include <GL/gl.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int width = 640, height = 480;
// A pixel is off when a channel differs by more than this. The screen's frame lies up to half a
// step from the nearest one rendered, so the moving model's edges may be off in a few.
constexpr int offBy = 48;
constexpr double offAtMost = 0.02;  // of the pixels

using Rgb = std::vector<std::uint8_t>;  // width x height x 3, top row first

int channel(unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return mask ? int((pixel >> shift) & mask) * 255 / int(mask) : 0;
}

bool grabScreen(Rgb& screen) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) {
        XCloseDisplay(display);
        return false;
    }
    screen.resize(std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            std::uint8_t* out = &screen[(std::size_t(y) * width + x) * 3];
            out[0] = std::uint8_t(channel(pixel, image->red_mask));
            out[1] = std::uint8_t(channel(pixel, image->green_mask));
            out[2] = std::uint8_t(channel(pixel, image->blue_mask));
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return true;
}

// The frame drawn at the intro time, read back top row first.
Rgb renderFrame(std::uint32_t time) {
    drawIntroFrame(time);
    Rgb rows(std::size_t(width) * height * 3), frame(rows.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    const std::size_t row = std::size_t(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(&rows[std::size_t(height - 1 - y) * row], row, &frame[std::size_t(y) * row]);
    return frame;
}

long pixelsOff(const Rgb& a, const Rgb& b) {
    long off = 0;
    for (std::size_t i = 0; i < a.size(); i += 3)
        if (std::abs(a[i] - b[i]) > offBy || std::abs(a[i + 1] - b[i + 1]) > offBy ||
            std::abs(a[i + 2] - b[i + 2]) > offBy)
            ++off;
    return off;
}

// Pixels whose brightest channel exceeds 40 in the rectangle [left, right) x [top, bottom).
long lit(const Rgb& image, int left, int top, int right, int bottom) {
    long count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::uint8_t* p = &image[(std::size_t(y) * width + x) * 3];
            if (std::max({p[0], p[1], p[2]}) > 40) ++count;
        }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: frame_match <first ms> <last ms> <step ms>\n", stderr);
        return 2;
    }
    const long first = std::atol(argv[1]), last = std::atol(argv[2]), step = std::atol(argv[3]);
    Rgb screen;
    if (first < 0 || last < first || step <= 0 || !grabScreen(screen)) {
        std::fputs("frame_match: no times to look at, or no screen to grab\n", stderr);
        return 2;
    }

    platform::useResourceTable(&platform::introResources);
    platform::OffscreenGl offscreen;
    if (!offscreen.open(width, height)) {
        std::fprintf(stderr, "frame_match: no offscreen GL context: %s\n", offscreen.error().c_str());
        return 2;
    }
    projectScene({0, 0, width, height});
    setUpScene();
    long best = first, fewestOff = long(width) * height + 1;
    for (long time = first; time <= last; time += step) {
        const long off = pixelsOff(screen, renderFrame(std::uint32_t(time)));
        if (off < fewestOff) {
            fewestOff = off;
            best = time;
        }
    }
    std::printf("best %ld off %ld of %d, %ld lit\n", best, fewestOff, width * height, lit(screen, 0, 0, width, height));
    std::printf("lit: logo %ld, greeting %ld, middle %ld\n", lit(screen, 11, 28, 281, 66),
                lit(screen, 88, 428, 552, 457), lit(screen, 200, 120, 440, 360));
    return fewestOff <= long(offAtMost * width * height) ? 0 : 1;
}
