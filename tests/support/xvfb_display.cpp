#include "tests/support/xvfb_display.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

XvfbDisplay::XvfbDisplay() {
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
        name = ":" + std::to_string(std::atoi(number));
        setenv("DISPLAY", name.c_str(), 1);
    }
    close(fds[0]);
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
