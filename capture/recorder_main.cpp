// The recorder program: morvenhal --capture starts it in its own place, so the video encoders'
// libraries load only for a recording, never for the intro itself.
#include "capture/record_intro.h"
#include "options/command_line.h"
#include "platform/process/resources.h"
#include "platform/process/stop_signals.h"

#include <cstdio>

int main(int argc, char** argv) {
    const CommandLine command = parseCommandLine(argc, argv);
    if (command.action != CommandLine::Action::Capture) {
        std::fprintf(stderr, "morvenhal-capture: run it as morvenhal --capture FILE\n");
        return 2;
    }
    platform::useResourceTable(&platform::introResources);
    platform::installStopSignals();  // a first one stops between two frames, see recordIntro
    return recordIntro(command.capture);
}
