// In a page (the browser plays) and on Windows there is no PulseAudio server to ask.
#include "platform/sound_output/pulse_server_check.h"

namespace platform {

std::string pulseServerProblem() { return {}; }

}  // namespace platform
