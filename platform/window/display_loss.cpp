// Losing the display, whichever video driver SDL took.
#include "platform/window/display_loss.h"

#include "platform/process/stop_signals.h"
#include "platform/window/display_loss_report.h"

#include <cstring>
#include <unistd.h>

namespace platform {
namespace {

bool onWayland = false;

void writeError(const char* text) {
    for (std::size_t left = std::strlen(text); left > 0;) {
        const ssize_t written = write(STDERR_FILENO, text, left);
        if (written <= 0) return;
        text += written;
        left -= std::size_t(written);
    }
}

}  // namespace

void endForLostDisplay(const char* name) noexcept {
    writeError("Lost the connection to display ");
    writeError(name);
    writeError("\n");
    exitAtOnce(1);
}

void watchForDisplayLoss(const char* videoDriver) {
    onWayland = std::strcmp(videoDriver, "wayland") == 0;
    if (std::strcmp(videoDriver, "x11") == 0) watchX11DisplayLoss();
}

// Xlib reports a broken connection through its handlers, before any quit; SDL's Wayland driver
// turns one into a quit event.
void endAtOnceIfDisplayLost() {
    if (!onWayland) return;
    if (const char* name = brokenWaylandDisplay()) endForLostDisplay(name);
}

}  // namespace platform
