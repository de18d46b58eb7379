// How many threads Mesa's software rasterizer (llvmpipe) draws a window's frames on. By default
// it starts one a core, and for this scene every thread past a few costs CPU time without
// drawing a frame any sooner: at 1920 x 1440, 15 threads took 1.3 times the CPU of 6 for the
// same 60 frames a second. A GPU's driver reads none of this.
#pragma once

namespace platform {

// One thread per 500,000 pixels of the largest frame the window may show, at least two, at most
// one a core: at 1920 x 1440 six threads draw every frame of the heaviest stretch (both bursts,
// the model near) well inside its sixtieth of a second, where four drop some under load.
int softwareRasterizerThreads(long long largestFramePixels, int cores);

// Sets LP_NUM_THREADS by that rule for the desktop's size (the full-screen frame), unless the
// user has set it. Before the GL starts: llvmpipe reads it once, when the driver loads.
void chooseSoftwareRasterizerThreads(int desktopWidth, int desktopHeight);

}  // namespace platform
