// Xlib calls its I/O error handler when the server's connection breaks, and ends the process
// itself if the handler returns; ours never returns.
#include "platform/window/display_loss.h"

#include "platform/process/stop_signals.h"

#include <X11/Xlib.h>

#include <cstring>
#include <unistd.h>

namespace platform {
namespace {

void writeError(const char* text) {
    for (std::size_t left = std::strlen(text); left > 0;) {
        const ssize_t written = write(STDERR_FILENO, text, left);
        if (written <= 0) return;
        text += written;
        left -= std::size_t(written);
    }
}

int onConnectionLost(Display* display) {
    // Only write(2) here: stdio's buffer may be half-written by the code Xlib interrupted.
    writeError("Lost the connection to display ");
    writeError(display ? DisplayString(display) : "?");
    writeError("\n");
    exitAtOnce(1);
}

}  // namespace

void watchForDisplayLoss(const char* videoDriver) {
    if (std::strcmp(videoDriver, "x11") == 0) XSetIOErrorHandler(onConnectionLost);
}

// Xlib reports a broken connection through its handler, before any quit.
void endAtOnceIfDisplayLost() {}

}  // namespace platform
