// Losing the display: one line naming it on standard error, then exit code 1 at once, never a
// normal close.
#pragma once

namespace platform {

// Call once the video driver (SDL's name for it) has opened its display. On X11 it replaces
// Xlib's I/O error handler, whose exit(1) would run the exit handlers while the sound thread
// still reads what they free.
void watchForDisplayLoss(const char* videoDriver);

// Call when the window system is told to quit: if the display's connection broke, that is
// display loss and the program ends as above; otherwise it returns.
void endAtOnceIfDisplayLost();

}  // namespace platform
