// Writes the desktop icons: the wireframe pocket computer in the intro's orange on a clear
// background, as hicolor PNGs <folder>/<n>x<n>/apps/<ICON_NAME>.png.
// Usage: render_icons <folder>
#include "tools/icons/wire_icon.h"

#include <SDL.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Opens a hidden GL window, has renderWireCoverage draw the model once for each icon size, and
// stores the returned coverage as the alpha channel of a flat-coloured PNG. The context must be
// current before the first render and last until the final one, since the drawing goes to
// whichever context is current. A setup failure ends the run, while an icon that cannot be written
// only sets the exit status and the remaining sizes are still tried.
constexpr int iconSizes[] = {16, 32, 48, 64, 128, 256};
constexpr int supersample = 4;  // drawn at 4 x 4 samples per icon pixel
// The window side, 1024 pixels. It must cover the largest entry of iconSizes, because pixels read
// back from outside the window are undefined.
constexpr int largestSide = 256 * supersample;
constexpr std::uint8_t orange[3] = {212, 86, 0};  // the flat orange the intro draws the model in

bool writeIcon(const std::filesystem::path& path, int size, const std::vector<std::uint8_t>& coverage) {
    std::vector<std::uint8_t> rgba(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        // Alpha is not premultiplied: coverage 128 keeps the full orange and is about half opaque,
        // so line edges do not darken.
        rgba[i * 4 + 0] = orange[0];
        rgba[i * 4 + 1] = orange[1];
        rgba[i * 4 + 2] = orange[2];
        rgba[i * 4 + 3] = coverage[i];
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(size);
    image.height = png_uint_32(size);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows, top one first, which is how the coverage
    // arrives.
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    if (!written) std::fprintf(stderr, "render_icons: cannot write %s: %s\n", path.c_str(), image.message);
    png_image_free(&image);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_icons <folder>\n");
        return 2;
    }
    // Must come before SDL_Init, which picks the video driver; this one needs no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "render_icons: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("render_icons", 0, 0, largestSide, largestSide,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "render_icons: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    for (int size : iconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / name / "apps";
        std::error_code error;
        // The error_code overload does not throw; a folder that could not be made shows up as a
        // failed write below.
        std::filesystem::create_directories(folder, error);
        if (!writeIcon(folder / (ICON_NAME ".png"), size, renderWireCoverage(size, supersample))) status = 1;
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
