// A private Xvfb server for tests that need a real X server; DISPLAY points at it while the
// object lives. scripts/lib/private_x.sh starts its servers the same way for the shell tests.
#pragma once

#include <string>
#include <sys/types.h>

namespace testsupport {

// The server picks a free display number itself (-displayfd) and reports it only once it holds
// that display's listening sockets, the claim on the number that no other server on the machine
// can share (in this mode Xvfb writes no /tmp/.X<n>-lock file). The number counts as ours when
// our server has reported it, is still running, and takes a client; a server that fails this
// is stopped and another one started. Tests of one ctest run, of two runs or of two build trees
// at once so never share a display and need no CTest resource lock.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool running() const { return !name.empty(); }
    // Runs a shell command (xdotool, say) against this display; its exit status.
    int run(const std::string& command) const;
    // Holds Escape on the window at the screen's top-left for a moment, as a user ending the
    // intro does; whether xdotool could.
    bool holdEscape() const;

    std::string name;  // ":N", empty when no server came up

private:
    void start();
    void stop();
    pid_t server = -1;
};

}  // namespace testsupport
