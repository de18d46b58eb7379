// The program's command line, GNU style: what to do, or the one-line reason it cannot be done.
#pragma once

#include "options/capture_settings.h"

#include <string>

struct CommandLine {
    enum class Action { RunIntro, Capture, ShowHelp, ShowVersion, Refuse };
    Action action = Action::RunIntro;
    bool fullscreen = false;
    CaptureSettings capture;  // Capture only: settings the recorder accepts
    std::string problem;     // Refuse only: names what is wrong, without the program's name
};

// Reads argv without side effects. A recording's settings are refused here as the recorder
// would refuse them, so a wrong value ends the program before any work.
CommandLine parseCommandLine(int argc, char* const argv[]);

// The text of --help and of --version, each ending in a newline.
const char* helpText();
std::string versionText();
