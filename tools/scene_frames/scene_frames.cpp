// Renders the intro's frames offscreen at chosen intro times and writes each as a 640 x 480 PNG.
// Usage: scene_frames <ms>:<file.png> ...
// The frames are drawn in increasing time on one context, so GL state that a layer leaves
// behind (the blend switch of the light burst) carries over as it does in a run.
#include "platform/process/resources.h"
#include "platform/window/offscreen_gl.h"
#include "scene/intro_layers.h"
#include "scene/scene_projection.h"
#include "scene/scene_setup.h"

#include <GL/gl.h>
#include <png.h>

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

// Writes the frame on screen as an opaque RGB PNG; the reason on failure.
std::string writeFrame(const std::string& path) {
    std::vector<std::uint8_t> rows(std::size_t(frameWidth) * frameHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frameWidth, frameHeight, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = frameWidth;
    image.height = frameHeight;
    image.format = PNG_FORMAT_RGB;
    // GL rows run bottom up, a PNG's top down: a negative row stride writes them in that order.
    const auto stride = -png_int_32(frameWidth * 3);
    if (png_image_write_to_file(&image, path.c_str(), 0, rows.data(), stride, nullptr)) return {};
    return image.message;
}

}  // namespace

int main(int argc, char** argv) {
    platform::useResourceTable(&platform::introResources);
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
    projectScene({0, 0, frameWidth, frameHeight});
    setUpScene();

    int status = 0;
    for (const FrameRequest& request : requests) {
        drawIntroFrame(request.introTime);
        const std::string problem = writeFrame(request.path);
        if (!problem.empty()) {
            std::fprintf(stderr, "scene_frames: cannot write %s: %s\n", request.path.c_str(), problem.c_str());
            status = 1;
        }
    }
    return status;
}
