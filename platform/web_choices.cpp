// The web build's choices: SDL's emscripten video driver, no sound library of the system's to
// quieten, failures shown in the page, and after each swap the page's own pace: its first frame
// held until the start gesture, every frame then shown on the browser's next animation frame
// and the canvas's drawing size following its size on the page.
#include "platform/build_choices.h"

#include "platform/process/clock_web.h"
#include "platform/canvas_size_web.h"

#include <emscripten.h>

namespace platform {
namespace {

// Asyncify unwinds the program meanwhile: the browser draws the canvas and runs the page. A
// hidden page gets no animation frames, so there the wait ends at once (or as the page is
// hidden): the window, minimised meanwhile, draws nothing, and the loop goes on feeding the
// sound as the native intro does while minimised.
EM_ASYNC_JS(void, waitForAnimationFrame, (), {
    if (document.hidden) return;
    await new Promise((resolve) => {
        const shown = () => {
            document.removeEventListener('visibilitychange', shown);
            resolve();
        };
        document.addEventListener('visibilitychange', shown);
        requestAnimationFrame(shown);
    });
});

}  // namespace

const char* visibleVideoDrivers() { return "emscripten"; }

void quietSoundLibraries() {}

// Swaps then return once a refresh apart, as on a synchronised display, so the frame pacer
// leaves the pace to the browser.
bool keepsSongToClock() { return false; }

void frameShown() {
    static bool firstShown = false;
    waitForAnimationFrame();
    followCanvasSize();
    if (firstShown) return;
    firstShown = true;
    holdClockUntilStart();
}

// The text goes into the page itself (Module.showFailure, the page's own): a box of the
// browser's (alert) would stop the page until it is dismissed.
void showSystemMessageBox(const char* text, const char* caption, BoxIcon) {
    EM_ASM(
        {
            const caption = UTF8ToString($0);
            const text = UTF8ToString($1);
            if (Module['showFailure']) Module['showFailure'](caption, text);
            else console.error(caption + ': ' + text);
        },
        caption, text);
}

}  // namespace platform
