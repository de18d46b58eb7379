// The light burst in one pass beside its two passes, on a headless Mesa context of the size
// given (1920 x 1440 by default): CPU time of the process per frame, the burst layer alone and
// the whole frame, at a time when both copies turn. Rounds are interleaved (two passes, one
// pass, ...); the table shows medians and the ratio one / two.
// Run: build/bench/scene/burst_passes_bench [WxH] [rounds]
#include "platform/process/resources.h"
#include "platform/window/offscreen_gl.h"
#include "scene/burst_program.h"
#include "scene/intro_layers.h"
#include "scene/scene_projection.h"
#include "scene/scene_setup.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr std::uint32_t burstTime = 25000;  // ms: both copies at their held brightness
constexpr int framesARound = 20;

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// CPU milliseconds per frame over one round; every frame ends with glFinish, so it pays for its
// own rasterisation on Mesa's threads.
double msPerFrame(bool onePass, bool wholeFrame) {
    useBurstProgram(onePass);
    const double start = processSeconds();
    for (int frame = 0; frame < framesARound; ++frame) {
        const std::uint32_t time = burstTime + std::uint32_t(frame) * 17;
        if (wholeFrame) {
            drawIntroFrame(time);
        } else {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            drawLightBurst(time);
        }
        glFinish();
    }
    return (processSeconds() - start) * 1000.0 / framesARound;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int width = 1920, height = 1440;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: %s [WxH] [rounds]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    platform::useResourceTable(&platform::introResources);
    platform::OffscreenGl offscreen;
    if (!offscreen.open(width, height)) {
        std::fprintf(stderr, "no headless GL context: %s\n", offscreen.error().c_str());
        return 1;
    }
    projectScene(sceneViewport(width, height));
    setUpScene();
    if (!loadBurstProgram()) {
        std::fprintf(stderr, "this GL runs no ARB fragment programs: nothing to compare\n");
        return 1;
    }
    std::printf("%d x %d at %u ms, CPU ms per frame, median of %d rounds of %d frames\n", width, height,
                burstTime, rounds, framesARound);
    std::printf("%-12s %12s %10s %8s\n", "", "two passes", "one pass", "ratio");
    for (bool wholeFrame : {false, true}) {
        std::vector<double> two, one;
        msPerFrame(false, wholeFrame);  // warm-up: shaders compiled, caches filled
        msPerFrame(true, wholeFrame);
        for (int round = 0; round < rounds; ++round) {
            two.push_back(msPerFrame(false, wholeFrame));
            one.push_back(msPerFrame(true, wholeFrame));
        }
        std::printf("%-12s %12.2f %10.2f %8.2f\n", wholeFrame ? "whole frame" : "burst layer", median(two),
                    median(one), median(one) / median(two));
    }
    return 0;
}
