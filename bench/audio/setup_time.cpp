// The time of one run's sound set-up (Sound_Setup, whose MikMod_Init probes and opens the
// output) and of loading the module (which stops and restarts the driver's playback), on the real
// SDL sound device, in a fresh process; for run-setup-bench.
#include "platform/process/resources.h"
#include "sound/module_loading.h"
#include "sound/sound_setup.h"

#include <chrono>
#include <cstdio>

#include <mikmod.h>

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    platform::useResourceTable(&platform::introResources);
    auto start = std::chrono::steady_clock::now();
    if (!Sound_Setup(44100, 1, 1, 1, 32, 32, 16)) return 1;
    const double setUp = millisecondsSince(start);
    start = std::chrono::steady_clock::now();
    MODULE* module = Player_LoadResource(137, 32, 0);
    const double load = millisecondsSince(start);
    if (!module) return 1;
    std::printf("%.2f %.2f\n", setUp, load);
    Player_Free(module);
    Sound_Shutdown();
    return 0;
}
