// Stop requests as POSIX signals: SIGINT and SIGTERM handlers, and SIGALRM for the grace period.
#include "platform/process/stop_signal_delivery.h"

#include <atomic>
#include <csignal>
#include <initializer_list>
#include <sys/time.h>

namespace platform {
namespace {

static_assert(std::atomic<StopCallback>::is_always_lock_free, "the callbacks are read in a signal handler");

std::atomic<StopCallback> stopCallback{nullptr};
std::atomic<GraceCallback> graceCallback{nullptr};

// How long the loop has to finish after it was asked.
constexpr long graceMicroseconds = 900000;

void onStopSignal(int signalNumber) {
    if (StopCallback onStop = stopCallback.load()) onStop(signalNumber);
}

void onAlarm(int) {
    if (GraceCallback onOver = graceCallback.load()) onOver();
}

void setTimer(long microseconds) {
    itimerval timer{};
    timer.it_value.tv_usec = microseconds;
    setitimer(ITIMER_REAL, &timer, nullptr);
}

// A signal ignored on entry stays ignored, as a shell expects of a program it runs in the
// background (it ignores SIGINT there, so that Ctrl-C reaches only the foreground job).
bool ignoredOnEntry(int signalNumber) {
    struct sigaction current {};
    return sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void handle(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGALRM);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void deliverStopSignals(StopCallback onStop) {
    stopCallback.store(onStop);
    for (int signalNumber : {SIGINT, SIGTERM}) {
        if (!ignoredOnEntry(signalNumber)) handle(signalNumber, onStopSignal);
    }
    handle(SIGALRM, onAlarm);
}

void startGraceTimer(GraceCallback onOver) {
    graceCallback.store(onOver);
    setTimer(graceMicroseconds);
}

void cancelGraceTimer() { setTimer(0); }

}  // namespace platform
