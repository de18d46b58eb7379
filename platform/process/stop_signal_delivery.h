// How stop requests reach the process and how the grace period is timed, for stop_signals.cpp:
// POSIX signals and an interval timer (stop_signal_delivery.cpp), or on Windows the console's
// control events and a timer-queue timer (stop_signal_delivery_windows.cpp). The callbacks run
// in a signal handler or on a thread of the system's: async-signal-safe steps only.
#pragma once

namespace platform {

using StopCallback = void (*)(int signalNumber) noexcept;
using GraceCallback = void (*)() noexcept;

// Has each SIGINT and SIGTERM, or what stands for them, call onStop with its number.
void deliverStopSignals(StopCallback onStop);
// Calls onOver once, about a second from now, unless cancelled first.
void startGraceTimer(GraceCallback onOver);
void cancelGraceTimer();

}  // namespace platform
