// The program's command line, GNU style: what to do, or the one-line reason it cannot be done.
#pragma once

#include "options/capture_settings.h"

#include <string>

// How the live intro runs. The default is the intro with no options: a 640 x 480 window at the
// screen's top-left, playing until Escape, with sound.
struct IntroSettings {
    bool fullscreen = false;
    bool sizeGiven = false;         // --size: a window of width x height, the scene at 4:3 in it
    int width = 640, height = 480;  // pixels of the window
    bool once = false;              // end by itself after the song's first pass
    bool mute = false;              // no sound device at all
};

// The smallest live window; the largest is the screen, which only the window system knows.
constexpr int minWindowWidth = 64, minWindowHeight = 48;

struct CommandLine {
    enum class Action { RunIntro, Capture, ShowHelp, ShowVersion, Refuse };
    Action action = Action::RunIntro;
    IntroSettings intro;      // RunIntro only
    CaptureSettings capture;  // Capture only: settings the recorder accepts
    std::string problem;      // Refuse only: names what is wrong, without the program's name
};

// Reads argv without side effects. A recording's settings are refused here as the recorder
// would refuse them, so a wrong value ends the program before any work. A wrong option or a
// stray argument is refused even beside --help or --version.
CommandLine parseCommandLine(int argc, char* const argv[]);

// The text of --help and of --version, each ending in a newline.
const char* helpText();
std::string versionText();
