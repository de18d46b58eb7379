// The stop signals' handlers only set a flag; the recording loop looks at it once per frame.
#include "capture/stop_request.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t requested = 0;
struct sigaction previousInterrupt {}, previousTerminate {};

void noteStop(int signal) { requested = signal; }

}  // namespace

StopRequest::StopRequest() {
    requested = 0;
    struct sigaction action {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTerminate);
}

StopRequest::~StopRequest() {
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
}

int StopRequest::signal() { return requested; }
