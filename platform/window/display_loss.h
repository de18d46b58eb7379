// Losing the X display: one line naming it on standard error, then exit code 1 at once.
#pragma once

namespace platform {

// Replaces Xlib's I/O error handler, whose exit(1) would run the exit handlers while the
// sound thread still reads what they free. Call once the video driver has opened its display.
void endAtOnceOnDisplayLoss();

}  // namespace platform
