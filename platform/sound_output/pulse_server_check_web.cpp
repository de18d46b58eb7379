// A page plays through the browser: there is no PulseAudio server to ask.
#include "platform/sound_output/pulse_server_check.h"

namespace platform {

std::string pulseServerProblem() { return {}; }

}  // namespace platform
