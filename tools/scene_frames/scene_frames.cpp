// Renders the intro's frames offscreen at chosen intro times and writes each as a 640 x 480 PNG.
// Usage: scene_frames <ms>:<file.png> ...
// The frames are drawn in increasing time on one context, so GL state that a layer leaves
// behind (the blend switch of the light burst) carries over as it does in a run.
#include "app/render_window.h"
#include "platform/offscreen_gl.h"
#include "scene/intro_frame.h"
#include "scene/scene_setup.h"

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int frameWidth = 640;
constexpr int frameHeight = 480;

struct FrameRequest {
    std::uint32_t introTime;  // ms
    std::string path;
};

bool parseRequest(const char* argument, FrameRequest& request) {
    const std::string text = argument;
    const std::size_t colon = text.find(':');
    if (colon == 0 || colon == std::string::npos || colon + 1 == text.size()) return false;
    char* end = nullptr;
    const unsigned long long time = std::strtoull(text.c_str(), &end, 10);
    if (end != text.c_str() + colon || time > 0xFFFFFFFFull) return false;
    request = {std::uint32_t(time), text.substr(colon + 1)};
    return true;
}

bool writeFrame(const std::string& path) {
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, frameWidth, frameHeight, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!image) return false;
    std::vector<std::uint8_t> rows(std::size_t(frameWidth) * frameHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frameWidth, frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows run bottom up, a PNG's top down; alpha is set opaque, the frame's own is not shown.
    for (int y = 0; y < frameHeight; ++y) {
        auto* to = static_cast<std::uint8_t*>(image->pixels) + std::size_t(y) * image->pitch;
        const std::uint8_t* from = &rows[std::size_t(frameHeight - 1 - y) * frameWidth * 4];
        for (int x = 0; x < frameWidth; ++x) {
            std::copy(from + x * 4, from + x * 4 + 3, to + x * 4);
            to[x * 4 + 3] = 255;
        }
    }
    const bool written = IMG_SavePNG(image, path.c_str()) == 0;
    SDL_FreeSurface(image);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<FrameRequest> requests;
    for (int i = 1; i < argc; ++i) {
        FrameRequest request;
        if (!parseRequest(argv[i], request)) {
            std::fprintf(stderr, "usage: scene_frames <ms>:<file.png> ...\n");
            return 2;
        }
        requests.push_back(request);
    }
    std::stable_sort(requests.begin(), requests.end(),
                     [](const FrameRequest& a, const FrameRequest& b) { return a.introTime < b.introTime; });

    platform::OffscreenGl offscreen;
    if (!offscreen.open(frameWidth, frameHeight)) {
        std::fprintf(stderr, "scene_frames: no offscreen GL context: %s\n", offscreen.error().c_str());
        return 1;
    }
    resizeViewport(frameWidth, frameHeight);
    setUpScene();

    int status = 0;
    for (const FrameRequest& request : requests) {
        drawIntroFrame(request.introTime);
        if (!writeFrame(request.path)) {
            std::fprintf(stderr, "scene_frames: cannot write %s: %s\n", request.path.c_str(), SDL_GetError());
            status = 1;
        }
    }
    return status;
}
