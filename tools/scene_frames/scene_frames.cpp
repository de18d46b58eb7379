// Renders the intro's frames offscreen at chosen intro times and writes each as a PNG, 640 x 480
// or the size asked, drawn as the recorder draws a frame of that size (the scene at 4:3 between
// bars; above 480 lines its lines widened and smoothed, the burst in one pass).
// Usage: scene_frames [--size <width>x<height>] <ms>:<file.png> ...
// The frames are drawn in increasing time on one context, so GL state that a layer leaves
// behind (the blend switch of the light burst) carries over as it does in a run.
#include "capture/frame_renderer.h"
#include "options/capture_settings.h"
#include "platform/process/resources.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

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

// <width>x<height> within the recorder's limits.
bool parseSize(const char* argument, int& width, int& height) {
    char tail = 0;
    return std::sscanf(argument, "%dx%d%c", &width, &height, &tail) == 2 && width >= minCaptureWidth &&
           height >= minCaptureHeight && width <= maxCaptureWidth && height <= maxCaptureHeight;
}

// Writes the frame (B, G, R, A rows bottom up) as an opaque RGB PNG; the reason on failure.
std::string writeFrame(const std::string& path, const std::vector<std::uint8_t>& bgra, int width, int height) {
    std::vector<std::uint8_t> rgb(std::size_t(width) * height * 3);
    for (std::size_t i = 0, j = 0; i < rgb.size(); i += 3, j += 4) {
        rgb[i] = bgra[j + 2];
        rgb[i + 1] = bgra[j + 1];
        rgb[i + 2] = bgra[j];
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    // GL rows run bottom up, a PNG's top down: a negative row stride writes them in that order.
    const auto stride = -png_int_32(width * 3);
    if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), stride, nullptr)) return {};
    return image.message;
}

int usage() {
    std::fprintf(stderr, "usage: scene_frames [--size <width>x<height>] <ms>:<file.png> ...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    platform::useResourceTable(&platform::introResources);
    int width = 640, height = 480;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--size") == 0) {
        if (!parseSize(argv[2], width, height)) return usage();
        first = 3;
    }
    std::vector<FrameRequest> requests;
    for (int i = first; i < argc; ++i) {
        FrameRequest request;
        if (!parseRequest(argv[i], request)) return usage();
        requests.push_back(request);
    }
    std::stable_sort(requests.begin(), requests.end(),
                     [](const FrameRequest& a, const FrameRequest& b) { return a.introTime < b.introTime; });

    FrameRenderer renderer;
    const std::string problem = renderer.open(width, height);
    if (!problem.empty()) {
        std::fprintf(stderr, "scene_frames: %s\n", problem.c_str());
        return 1;
    }
    std::vector<std::uint8_t> frame(std::size_t(width) * height * 4);
    int status = 0;
    for (const FrameRequest& request : requests) {
        renderer.render(request.introTime, 1.0f);
        renderer.readBack(frame.data());
        const std::string writing = writeFrame(request.path, frame, width, height);
        if (!writing.empty()) {
            std::fprintf(stderr, "scene_frames: cannot write %s: %s\n", request.path.c_str(), writing.c_str());
            status = 1;
        }
    }
    return status;
}
