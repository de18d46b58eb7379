// The recorder program: morvenhal --capture starts it in its own place, so the video encoders'
// libraries load only for a recording, never for the intro itself.
#include "capture/record_intro.h"
#include "capture/rendered_frames.h"
#include "options/command_line.h"
#include "platform/process/resources.h"
#include "platform/process/stop_signals.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const CommandLine command = parseCommandLine(argc, argv);
    if (command.action != CommandLine::Action::Capture) {
        std::fprintf(stderr, "morvenhal-capture: run it as morvenhal --capture FILE\n");
        return 2;
    }
    // Mesa's llvmpipe rasterizes on one thread per core by default, more than the encoders and
    // the frames drawn at once leave it (see drawingThreads). The user's own choice stands.
    ::setenv("LP_NUM_THREADS", std::to_string(drawingThreads()).c_str(), 0);  // before the GL starts
    platform::useResourceTable(&platform::introResources);
    platform::installStopSignals();  // a first one stops between two frames, see recordIntro
    return recordIntro(command.capture);
}
