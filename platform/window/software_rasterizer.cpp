/*
 * Turns the desktop's pixel count into llvmpipe's thread count, handed over through the
 * environment.
 */
#include "platform/window/software_rasterizer.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace platform {

namespace {

constexpr long long pixelsPerThread = 500000;

}  // namespace

int softwareRasterizerThreads(long long largestFramePixels, int cores) {
    // Rounds up: 2,764,800 pixels want 6 threads.
    const long long wanted = (largestFramePixels + pixelsPerThread - 1) / pixelsPerThread;
    // The inner max keeps clamp's bounds in order: one core still gives 2.
    return int(std::clamp<long long>(wanted, 2, std::max(2, cores)));
}

void chooseSoftwareRasterizerThreads(int desktopWidth, int desktopHeight) {
    const int threads = softwareRasterizerThreads(static_cast<long long>(desktopWidth) * desktopHeight, SDL_GetCPUCount());
    // The final 0 keeps a value already set.
    SDL_setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

}  // namespace platform
