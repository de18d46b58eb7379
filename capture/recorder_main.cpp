// The recorder program: morvenhal --capture starts it in its own place, so the video encoders'
// libraries load only for a recording, never for the intro itself.
#include "capture/record_intro.h"
#include "options/command_line.h"
#include "platform/process/resources.h"
#include "platform/process/stop_signals.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Mesa's llvmpipe draws on one thread per core by default. The recorder draws several frames at
// once, each in a context of its own, and a thread each is as fast for less CPU time than
// splitting each frame across cores. The user's own choice stands.
constexpr const char* rendererThreads = "1";

}  // namespace

int main(int argc, char** argv) {
    const CommandLine command = parseCommandLine(argc, argv);
    if (command.action != CommandLine::Action::Capture) {
        std::fprintf(stderr, "morvenhal-capture: run it as morvenhal --capture FILE\n");
        return 2;
    }
    ::setenv("LP_NUM_THREADS", rendererThreads, 0);  // before the GL starts
    platform::useResourceTable(&platform::introResources);
    platform::installStopSignals();  // a first one stops between two frames, see recordIntro
    return recordIntro(command.capture);
}
