// The clock in a page: the browser's millisecond clock less the time held at the start
// gesture; sleeping hands the page control (the program is built with Asyncify).
#include "platform/process/clock.h"
#include "platform/process/clock_web.h"

#include <emscripten.h>

namespace platform {
namespace {

double heldMilliseconds = 0;

class PageClock final : public Clock {
public:
    std::uint32_t tickCount() override {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now() - heldMilliseconds));
    }
    void sleep(std::uint32_t milliseconds) override { emscripten_sleep(milliseconds); }
};

PageClock pageClock;
Clock* installed = &pageClock;

// The page sets Module.introStarted on its start gesture.
bool started() { return EM_ASM_INT({ return Module['introStarted'] ? 1 : 0; }) != 0; }

// Only now can the page offer the start: the program is loaded and its first frame is up.
void tellPageItWaits() {
    EM_ASM({
        if (Module['onWaitingForStart']) Module['onWaitingForStart']();
    });
}

}  // namespace

Clock& clock() { return *installed; }
void installClock(Clock* clock) { installed = clock ? clock : &pageClock; }

void holdClockUntilStart() {
    const double from = emscripten_get_now();
    if (!started()) tellPageItWaits();
    while (!started()) emscripten_sleep(20);
    heldMilliseconds += emscripten_get_now() - from;
}

}  // namespace platform
