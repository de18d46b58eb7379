// SIGINT and SIGTERM, and every way the process ends at once.
//
// While the main loop watches, the first stop signal only asks it to finish (the window
// system turns the request into a close message); the loop then has one second to end
// before the process ends anyway. Outside the loop, or on a second signal, the process ends
// at once with 128 + the signal number. Whatever ends the process at once calls the
// before-exit hook first, so the sound output stops before anything it reads goes away.
#pragma once

namespace platform {

using BeforeImmediateExit = void (*)() noexcept;

// Takes SIGINT and SIGTERM (SDL is told to leave them alone), except one that was ignored
// when the program started. Call before SDL starts.
void installStopSignals();
// Called before any immediate exit, from a signal handler too: async-signal-safe only.
void setBeforeImmediateExit(BeforeImmediateExit hook);

// The main loop marks the span in which it looks at stop requests.
void watchStopRequests(bool watching);
// Once after a stop signal that arrived while the loop watched: that signal's number; else 0.
int takeStopRequest();
// After a stop request, lets the loop take as long as it needs to finish (a recording completing
// its file); a second signal still ends the process at once.
void cancelStopGrace();

// Runs the hook, then _exit(code): no exit handlers, no static destructors.
[[noreturn]] void exitAtOnce(int code) noexcept;

}  // namespace platform
