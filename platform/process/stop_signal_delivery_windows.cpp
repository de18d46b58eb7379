// Stop requests on Windows, from the console the program was started in (platform/process/
// standard_streams.h): Ctrl-C and Ctrl-Break stand for SIGINT, the console closing (or the user
// logging off) for SIGTERM. The system runs the handler on a thread of its own; the grace
// period is a timer-queue timer, whose callback runs on a thread of the system's too.
#include "platform/process/stop_signal_delivery.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace platform {
namespace {

std::atomic<StopCallback> stopCallback{nullptr};
std::atomic<GraceCallback> graceCallback{nullptr};
std::atomic<HANDLE> graceTimer{nullptr};

// How long the loop has to finish after it was asked, in milliseconds.
constexpr DWORD graceMilliseconds = 900;

BOOL WINAPI onConsoleEvent(DWORD event) {
    const StopCallback onStop = stopCallback.load();
    if (!onStop) return FALSE;
    const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    onStop(interrupt ? SIGINT : SIGTERM);
    // The system ends the process as soon as the handler of a closing console returns: this
    // one waits instead, for the loop to finish or the grace timer to end the process.
    if (!interrupt) Sleep(INFINITE);
    return TRUE;
}

void CALLBACK onGraceOver(void*, BOOLEAN) {
    if (GraceCallback onOver = graceCallback.load()) onOver();
}

}  // namespace

void deliverStopSignals(StopCallback onStop) {
    stopCallback.store(onStop);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void startGraceTimer(GraceCallback onOver) {
    graceCallback.store(onOver);
    HANDLE timer = nullptr;
    if (CreateTimerQueueTimer(&timer, nullptr, onGraceOver, nullptr, graceMilliseconds, 0, WT_EXECUTEONLYONCE))
        graceTimer.store(timer);
}

// Without waiting for a callback that has begun: it ends the process anyway.
void cancelGraceTimer() {
    if (HANDLE timer = graceTimer.exchange(nullptr)) DeleteTimerQueueTimer(nullptr, timer, nullptr);
}

}  // namespace platform
