// A private Xvfb display for tests that need a real X server; DISPLAY points at it
// while the object lives.
#pragma once

#include <string>
#include <sys/types.h>

namespace testsupport {

class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool running() const { return !name.empty(); }
    // Runs a shell command (xdotool, say) against this display; its exit status.
    int run(const std::string& command) const;

    std::string name;  // ":N", empty when Xvfb did not start

private:
    void start();
    pid_t server = -1;
};

}  // namespace testsupport
