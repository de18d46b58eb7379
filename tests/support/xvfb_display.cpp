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

// True once a client can connect to the display.
bool accepts(const std::string& name) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (Display* display = XOpenDisplay(name.c_str())) {
            XCloseDisplay(display);
            return true;
        }
        usleep(100000);
    }
    return false;
}

}  // namespace

XvfbDisplay::XvfbDisplay() {
    // A server that announced its number but takes no clients is replaced by a new one.
    for (int attempt = 0; attempt < 3 && !running(); ++attempt) start();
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
    close(fds[1]);
    // Xvfb writes the display number it took once it accepts clients.
    pollfd ready{fds[0], POLLIN, 0};
    char number[16] = {};
    if (server > 0 && poll(&ready, 1, 10000) == 1 && read(fds[0], number, sizeof number - 1) > 0) {
        const std::string announced = ":" + std::to_string(std::atoi(number));
        if (accepts(announced)) {
            name = announced;
            setenv("DISPLAY", name.c_str(), 1);
        }
    }
    close(fds[0]);
    if (!running() && server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        server = -1;
    }
}

XvfbDisplay::~XvfbDisplay() {
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    unsetenv("DISPLAY");
}

int XvfbDisplay::run(const std::string& command) const {
    const std::string withDisplay = "DISPLAY=" + name + " " + command;
    return std::system(withDisplay.c_str());
}

}  // namespace testsupport
