// Morvenhal tIK - 2004: an intro with music, in one executable.
#include "app/main_loop.h"
#include "app/recorder_launch.h"
#include "options/command_line.h"
#include "platform/process/resources.h"
#include "platform/process/standard_streams.h"
#include "platform/process/stop_signals.h"
#include "platform/sound_output/sound_device.h"

#include <cstdio>

// Carries out the one action the command line asks for. Help, version and a refusal end here with
// exit codes 0, 0 and 2, before resources or signals are set up. A capture passes on argv as
// received and comes back only if the recorder could not start. Otherwise the exit code is
// runIntro's.
int main(int argc, char** argv) {
    platform::setUpStandardStreams();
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
    case CommandLine::Action::Capture:
        return becomeRecorder(argv);
    case CommandLine::Action::RunIntro:
        break;
    }
    platform::useResourceTable(&platform::introResources);
    // An immediate exit (a second signal, a lost display) silences the sound output first.
    platform::setBeforeImmediateExit(platform::haltSoundOutput);
    // Comes after the exit hook is set, so a signal arriving straight away already finds it.
    platform::installStopSignals();
    return runIntro(command.intro);
}
