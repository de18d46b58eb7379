// The stop signals' handlers only set a flag; the recording loop looks at it once per frame. A
// second signal, for a recording that does not get to its next frame, ends the process at once.
#include "capture/stop_request.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>

namespace {

volatile std::sig_atomic_t requested = 0;
char removedOnExit[4096] = {};  // written before the handlers can need it, read only by them
struct sigaction previousInterrupt {}, previousTerminate {};

void noteStop(int signal) {
    if (requested != 0) {
        if (removedOnExit[0] != '\0') unlink(removedOnExit);
        _exit(128 + signal);
    }
    requested = signal;
}

}  // namespace

StopRequest::StopRequest() {
    requested = 0;
    struct sigaction action {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTerminate);
}

void StopRequest::removeOnImmediateExit(const std::string& path) {
    if (path.size() >= sizeof removedOnExit) return;
    sigset_t stops, previous;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, &previous);  // no handler sees the path half copied
    path.copy(removedOnExit, path.size());
    removedOnExit[path.size()] = '\0';
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

StopRequest::~StopRequest() {
    removedOnExit[0] = '\0';
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
}

int StopRequest::signal() { return requested; }
