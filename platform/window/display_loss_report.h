// The one way a lost display ends the program, shared by the window systems' watchers.
#pragma once

namespace platform {

// Writes "Lost the connection to display <name>" on standard error with write(2) alone (stdio's
// buffer may be half-written by the code that was interrupted), then exits at once with code 1.
[[noreturn]] void endForLostDisplay(const char* name) noexcept;

// The watchers, each for the display of its video driver.
void watchX11DisplayLoss();
// The Wayland display's name when its connection is broken, else nullptr.
const char* brokenWaylandDisplay();

}  // namespace platform
