// Xlib calls its I/O error handler when the server's connection breaks, and ends the process
// itself if the handler returns; ours never returns. A server going away (XWayland when its
// compositor shuts down) may first send protocol errors for what it is taking down, which would
// reach the previous error handler (SDL's, then Xlib's dump and exit(1)); an error while the
// connection closes is display loss too.
#include "platform/window/display_loss_report.h"

#include <X11/Xlib.h>

#include <poll.h>

namespace platform {
namespace {

// How long a protocol error waits for the server to hang up before it counts as an error.
constexpr int hangUpWaitMs = 500;

XErrorHandler previousErrorHandler = nullptr;

const char* nameOf(Display* display) { return display ? DisplayString(display) : "?"; }

[[noreturn]] int onConnectionLost(Display* display) { endForLostDisplay(nameOf(display)); }

// The server has closed its end, or does within the wait.
bool hangingUp(Display* display) {
    pollfd connection{ConnectionNumber(display), POLLRDHUP, 0};
    return poll(&connection, 1, hangUpWaitMs) > 0 && (connection.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

int onProtocolError(Display* display, XErrorEvent* error) {
    if (hangingUp(display)) endForLostDisplay(nameOf(display));
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

}  // namespace

void watchX11DisplayLoss() {
    XSetIOErrorHandler(onConnectionLost);
    previousErrorHandler = XSetErrorHandler(onProtocolError);
}

}  // namespace platform
