// The canvas's drawing size from its size on the page, and the window following it.
#include "platform/canvas_size_web.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr double largestWidth = 3840, largestHeight = 2160;  // pixels

}  // namespace

PixelSize canvasPixelSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const double density = emscripten_get_device_pixel_ratio();
    const double width = cssWidth * density, height = cssHeight * density;
    const double scale = std::min({1.0, largestWidth / std::max(width, 1.0), largestHeight / std::max(height, 1.0)});
    return {std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale)))};
}

void followCanvasSize() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) return;
    const PixelSize wanted = canvasPixelSize();
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // SDL sizes the canvas's drawing buffer and posts the size change the window turns into
    // its size message.
    if (width != wanted.width || height != wanted.height) SDL_SetWindowSize(window, wanted.width, wanted.height);
}

}  // namespace platform
