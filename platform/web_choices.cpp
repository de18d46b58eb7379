// The web build's choices: SDL's emscripten video driver, no sound library of the system's to
// quieten, and the first frame held on the page until its start gesture.
#include "platform/build_choices.h"

#include "platform/process/clock_web.h"

namespace platform {

const char* visibleVideoDrivers() { return "emscripten"; }

void quietSoundLibraries() {}

void frameShown() {
    static bool held = false;
    if (held) return;
    held = true;
    holdClockUntilStart();
}

}  // namespace platform
