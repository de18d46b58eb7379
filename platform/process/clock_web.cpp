// The clock in a page: the browser's millisecond clock less the time held at the start
// gesture; sleeping hands the page control (the program is built with Asyncify).
#include "platform/process/clock.h"
#include "platform/process/clock_web.h"

#include <emscripten.h>

namespace platform {
namespace {

double heldMilliseconds = 0;

// A browser slows the timers of a hidden page, to once a second (Chromium, unless the page is
// being heard), but not a worker's: while the page is hidden a sleep is timed by a worker of its
// own, so that the loop goes on feeding the sound.
EM_JS(int, pageHidden, (), { return document.hidden ? 1 : 0; });

EM_ASYNC_JS(void, sleepOnWorker, (std::uint32_t milliseconds), {
    if (!Module['sleepTimer']) {
        const timing = 'onmessage = (event) => setTimeout(() => postMessage(0), event.data);';
        Module['sleepTimer'] = new Worker(URL.createObjectURL(new Blob([timing], {type: 'text/javascript'})));
    }
    const timer = Module['sleepTimer'];
    await new Promise((resolve) => {
        timer.onmessage = resolve;
        timer.postMessage(milliseconds);
    });
});

// The worker goes with the program.
struct SleepTimerEnd {
    ~SleepTimerEnd() {
        EM_ASM({
            if (Module['sleepTimer']) Module['sleepTimer'].terminate();
        });
    }
} sleepTimerEnd;

class PageClock final : public Clock {
public:
    std::uint32_t tickCount() override {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now() - heldMilliseconds));
    }
    // A shown page sleeps on Emscripten's own timer: the runtime looks for the program's end
    // (and tells the page) only after one of those.
    void sleep(std::uint32_t milliseconds) override {
        if (pageHidden()) sleepOnWorker(milliseconds);
        else emscripten_sleep(milliseconds);
    }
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
