#include "tests/support/xvfb_display.h"

#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr int attempts = 3;
constexpr int announceTimeoutMs = 10000;

bool acceptsClient(const std::string& name) {
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

}  // namespace

XvfbDisplay::XvfbDisplay() {
    for (int attempt = 0; attempt < attempts && !running(); ++attempt) start();
}

void XvfbDisplay::start() {
    int fds[2];
    if (pipe(fds) != 0) return;
    server = fork();
    if (server == 0) {
        close(fds[0]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end closed, a child that dies early hangs up the pipe: poll returns
    // at once and read gives 0, instead of the full ten seconds passing.
    close(fds[1]);
    pollfd announced{fds[0], POLLIN, 0};
    char digits[16] = {};
    if (server > 0 && poll(&announced, 1, announceTimeoutMs) == 1 && read(fds[0], digits, sizeof digits - 1) > 0) {
        const std::string candidate = ":" + std::to_string(std::atoi(digits));
        const bool connected = acceptsClient(candidate);
        // Looked at after the client: a connection made once our server had died was another's.
        if (waitpid(server, nullptr, WNOHANG) != 0) {
            server = -1;
        } else if (connected) {
            name = candidate;
            setenv("DISPLAY", name.c_str(), 1);
        }
    }
    close(fds[0]);
    if (!running()) stop();
}

void XvfbDisplay::stop() {
    if (server <= 0) return;
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    server = -1;
}

XvfbDisplay::~XvfbDisplay() {
    stop();
    // stop() leaves name as it was, so running() still tells whether this object had set DISPLAY.
    if (running()) unsetenv("DISPLAY");
}

int XvfbDisplay::run(const std::string& command) const {
    const std::string withDisplay = "DISPLAY=" + name + " " + command;
    return std::system(withDisplay.c_str());
}

// Without a window manager keys go to the window under the pointer. It moves off first: a --sync
// move to where the pointer already is waits for a motion that never comes. The key goes up
// again, as the intro counts a press that went up before it looked.
bool XvfbDisplay::holdEscape() const {
    return run("xdotool mousemove 1 1 mousemove --sync 10 10 keydown Escape sleep 0.3 keyup Escape") == 0;
}

}  // namespace testsupport
