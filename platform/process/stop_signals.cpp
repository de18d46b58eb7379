// Stop requests as lock-free flags, shared with whatever delivers them (a signal handler, the
// system's thread for a console event): flags, a grace timer and an immediate exit only.
#include "platform/process/stop_signals.h"

#include "platform/process/stop_signal_delivery.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>

namespace platform {
namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler shares lock-free flags only");
static_assert(std::atomic<BeforeImmediateExit>::is_always_lock_free, "the hook is read in a signal handler");

std::atomic<BeforeImmediateExit> beforeExit{nullptr};
std::atomic<int> loopWatches{0};
std::atomic<int> firstSignal{0};     // the signal that asked the loop to finish, 0 before
std::atomic<int> requestPending{0};  // not yet taken by the loop

// The loop did not finish in time after the first signal.
void onGraceOver() noexcept { exitAtOnce(128 + firstSignal.load()); }

void onStopSignal(int signalNumber) noexcept {
    int expected = 0;
    if (loopWatches.load() && firstSignal.compare_exchange_strong(expected, signalNumber)) {
        requestPending.store(1);
        startGraceTimer(onGraceOver);
        return;
    }
    exitAtOnce(128 + signalNumber);
}

}  // namespace

void installStopSignals() {
    // SDL would take both signals at its start and turn them into a quit event only its
    // event loop sees; a set-up blocked on the display would then never end.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    deliverStopSignals(onStopSignal);
}

void setBeforeImmediateExit(BeforeImmediateExit hook) { beforeExit.store(hook); }

void watchStopRequests(bool watching) { loopWatches.store(watching ? 1 : 0); }

int takeStopRequest() { return requestPending.exchange(0) != 0 ? firstSignal.load() : 0; }

void cancelStopGrace() { cancelGraceTimer(); }

void exitAtOnce(int code) noexcept {
    if (BeforeImmediateExit hook = beforeExit.load()) hook();
    std::_Exit(code);
}

}  // namespace platform
