// The program's command line, GNU style: what to do, or the one-line reason it cannot be done.
#pragma once

#include <optional>
#include <string>

struct CaptureRequest {
    std::string file;
    int fps = 60;
    std::optional<double> seconds;  // none: the song's first pass
    int width = 640, height = 480;
};

struct CommandLine {
    enum class Action { RunIntro, Capture, ShowHelp, ShowVersion, Refuse };
    Action action = Action::RunIntro;
    bool fullscreen = false;
    CaptureRequest capture;  // Capture only
    std::string problem;     // Refuse only: names what is wrong, without the program's name
};

// Reads argv without side effects; values are checked for form here, ranges by the caller.
CommandLine parseCommandLine(int argc, char* const argv[]);

// The text of --help and of --version, each ending in a newline.
const char* helpText();
std::string versionText();
