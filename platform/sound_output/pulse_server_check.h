// Whether a PulseAudio server (PulseAudio itself, or PipeWire's pipewire-pulse) can take SDL's
// pulseaudio back end. SDL 2.26's back end copies the server's default sink and source names
// without looking, and a server with no sink has none: it crashes (strlen of a null pointer) in
// SDL_AudioInit, at the start and in every reopen. This asks the server first, on a connection of
// its own, as SDL would reach it (PULSE_SERVER, the user's runtime folder).
#pragma once

#include <string>

namespace platform {

// Empty when the server names a default sink and a default source, or when no server answers
// within about a second (SDL's own connection then fails, with its own reason); otherwise what is
// missing.
std::string pulseServerProblem();

}  // namespace platform
