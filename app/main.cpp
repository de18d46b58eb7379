// Morvenhal tIK - 2004: an intro with music, in one executable.
#include "app/main_loop.h"
#include "app/recorder_launch.h"
#include "options/command_line.h"
#include "platform/process/resources.h"
#include "platform/process/standard_streams.h"
#include "platform/process/stop_signals.h"
#include "platform/sound_output/sound_device.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    platform::secureStandardStreams();
    const CommandLine command = parseCommandLine(argc, argv);
    switch (command.action) {
    case CommandLine::Action::ShowHelp:
        std::fputs(helpText(), stdout);
        return 0;
    case CommandLine::Action::ShowVersion:
        std::fputs(versionText().c_str(), stdout);
        return 0;
    case CommandLine::Action::Refuse:
        std::fprintf(stderr, "morvenhal: %s\nTry 'morvenhal --help'.\n", command.problem.c_str());
        return 2;
    case CommandLine::Action::Capture: {
        const std::string recorder = recorderPath();
        if (recorder.empty()) {
            std::fputs(runningInstalled()
                           ? "morvenhal: recording needs the recorder: install the package morvenhal-recorder\n"
                           : "morvenhal: the recorder morvenhal-capture is not built: scripts/build-recorder builds it\n",
                       stderr);
            return 1;
        }
        becomeRecorder(recorder, argv);
        std::fprintf(stderr, "morvenhal: cannot start %s: %s\n", recorder.c_str(), std::strerror(errno));
        return 1;
    }
    case CommandLine::Action::RunIntro:
        break;
    }
    platform::useResourceTable(&platform::introResources);
    // An immediate exit (a second signal, a lost display) silences the sound output first.
    platform::setBeforeImmediateExit(platform::haltSoundOutput);
    platform::installStopSignals();
    return runIntro(command.intro);
}
