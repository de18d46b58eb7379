// Stop signals handled with async-signal-safe steps only: flags, a timer and _exit.
#include "platform/process/stop_signals.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <initializer_list>
#include <sys/time.h>
#include <unistd.h>

namespace platform {
namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler shares lock-free flags only");
static_assert(std::atomic<BeforeImmediateExit>::is_always_lock_free, "the hook is read in a signal handler");

std::atomic<BeforeImmediateExit> beforeExit{nullptr};
std::atomic<int> loopWatches{0};
std::atomic<int> firstSignal{0};     // the signal that asked the loop to finish, 0 before
std::atomic<int> requestPending{0};  // not yet taken by the loop

// How long the loop has to finish after it was asked.
constexpr long graceMicroseconds = 900000;

void armGraceTimer() {
    itimerval grace{};
    grace.it_value.tv_sec = 0;
    grace.it_value.tv_usec = graceMicroseconds;
    setitimer(ITIMER_REAL, &grace, nullptr);
}

void onStopSignal(int signalNumber) {
    int expected = 0;
    if (loopWatches.load() && firstSignal.compare_exchange_strong(expected, signalNumber)) {
        requestPending.store(1);
        armGraceTimer();
        return;
    }
    exitAtOnce(128 + signalNumber);
}

// The loop did not finish in time after the first signal.
void onGraceOver(int) { exitAtOnce(128 + firstSignal.load()); }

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

void installStopSignals() {
    // SDL would take both signals at its start and turn them into a quit event only its
    // event loop sees; a set-up blocked on the display would then never end.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    for (int signalNumber : {SIGINT, SIGTERM}) {
        if (!ignoredOnEntry(signalNumber)) handle(signalNumber, onStopSignal);
    }
    handle(SIGALRM, onGraceOver);
}

void setBeforeImmediateExit(BeforeImmediateExit hook) { beforeExit.store(hook); }

void watchStopRequests(bool watching) { loopWatches.store(watching ? 1 : 0); }

int takeStopRequest() { return requestPending.exchange(0) != 0 ? firstSignal.load() : 0; }

void cancelStopGrace() {
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
}

void exitAtOnce(int code) noexcept {
    if (BeforeImmediateExit hook = beforeExit.load()) hook();
    _exit(code);
}

}  // namespace platform
