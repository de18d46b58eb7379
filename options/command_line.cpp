// Parsing with getopt_long, so abbreviations, --option=value and "--" work as in GNU tools.
#include "options/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

enum OptionId { Fullscreen = 'f', CaptureFile = 'c', Fps = 'r', Seconds = 's', Size = 'z', Help = 'h', Version = 'V' };

const option longOptions[] = {
    {"fullscreen", no_argument, nullptr, Fullscreen}, {"capture", required_argument, nullptr, CaptureFile},
    {"fps", required_argument, nullptr, Fps},          {"seconds", required_argument, nullptr, Seconds},
    {"size", required_argument, nullptr, Size},        {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},        {nullptr, 0, nullptr, 0},
};

const char* optionName(int id) {
    for (const option& known : longOptions)
        if (known.val == id) return known.name;
    return "";
}

// Whole decimal digits only: no sign, no spaces, no trailing text.
bool parseCount(const char* text, int& value) {
    if (*text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (*end != '\0' || errno == ERANGE || parsed > 1000000) return false;
    value = int(parsed);
    return true;
}

bool parseSeconds(const char* text, double& value) {
    if (*text == '\0' || *text == ' ') return false;
    char* end = nullptr;
    value = std::strtod(text, &end);
    return *end == '\0' && std::isfinite(value);
}

bool parseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return parseCount(text.substr(0, x).c_str(), width) && parseCount(text.substr(x + 1).c_str(), height);
}

CommandLine refuse(std::string problem) {
    CommandLine refused;
    refused.action = CommandLine::Action::Refuse;
    refused.problem = std::move(problem);
    return refused;
}

}  // namespace

CommandLine parseCommandLine(int argc, char* const argv[]) {
    CommandLine command;
    std::vector<int> given;
    bool captureOptionWithoutFile = false;
    std::string captureOnlyOption;

    opterr = 0;  // problems are reported by the caller, in one line
    optind = 0;  // 0, not 1: glibc then starts afresh, so the parser can run more than once
    for (;;) {
        // "+": stop at the first non-option; ":": a missing value comes back as ':', not '?'.
        const int id = getopt_long(argc, argv, "+:", longOptions, nullptr);
        if (id == -1) break;
        if (id == ':') return refuse(std::string("option '") + argv[optind - 1] + "' requires a value");
        if (id == '?') return refuse(std::string("unrecognized option '") + argv[optind - 1] + "'");
        if (id == Help) return CommandLine{CommandLine::Action::ShowHelp, false, {}, {}};
        if (id == Version) return CommandLine{CommandLine::Action::ShowVersion, false, {}, {}};
        for (int earlier : given)
            if (earlier == id) return refuse(std::string("option '--") + optionName(id) + "' given twice");
        given.push_back(id);

        switch (id) {
        case Fullscreen:
            command.fullscreen = true;
            break;
        case CaptureFile:
            command.action = CommandLine::Action::Capture;
            command.capture.file = optarg;
            if (command.capture.file.empty()) return refuse("option '--capture' requires a file name");
            break;
        case Fps:
            if (!parseCount(optarg, command.capture.fps))
                return refuse(std::string("invalid frame rate '") + optarg + "' (frames per second, e.g. 60)");
            captureOptionWithoutFile = true;
            captureOnlyOption = "--fps";
            break;
        case Seconds: {
            double seconds = 0;
            if (!parseSeconds(optarg, seconds))
                return refuse(std::string("invalid length '") + optarg + "' (seconds, e.g. 10 or 2.5)");
            command.capture.seconds = seconds;
            captureOptionWithoutFile = true;
            captureOnlyOption = "--seconds";
            break;
        }
        case Size:
            if (!parseSize(optarg, command.capture.width, command.capture.height))
                return refuse(std::string("invalid size '") + optarg + "' (WIDTHxHEIGHT, e.g. 1280x720)");
            captureOptionWithoutFile = true;
            captureOnlyOption = "--size";
            break;
        }
    }
    if (optind < argc) return refuse(std::string("unexpected argument '") + argv[optind] + "'");
    if (captureOptionWithoutFile && command.action != CommandLine::Action::Capture)
        return refuse("option '" + captureOnlyOption + "' needs --capture FILE");
    if (command.fullscreen && command.action == CommandLine::Action::Capture)
        return refuse("options '--fullscreen' and '--capture' cannot be combined");
    if (command.action == CommandLine::Action::Capture) {
        const std::string problem = captureSettingsProblem(command.capture);
        if (!problem.empty()) return refuse(problem);
    }
    return command;
}

const char* helpText() {
    return "Usage: morvenhal [--fullscreen]\n"
           "       morvenhal --capture FILE [--fps N] [--seconds S] [--size WxH]\n"
           "Plays the intro \"Morvenhal tIK - 2004\" with its music until Escape is held or the\n"
           "window is closed.\n"
           "\n"
           "Options:\n"
           "      --fullscreen      fill the screen at the desktop's resolution, the picture kept\n"
           "                        at 4:3 between black bars, the mouse pointer hidden\n"
           "      --capture FILE    record the intro with its music to the video FILE instead of\n"
           "                        showing it; no display or sound card needed. The extension\n"
           "                        picks the format: .mp4 (H.264, AAC), .mkv (lossless FFV1,\n"
           "                        FLAC), .webm (VP9, Opus)\n"
           "      --fps N           frames per second of the recording (default 60)\n"
           "      --seconds S       length of the recording (default: the song once through)\n"
           "      --size WxH        frame size of the recording, even numbers from 64x48 to\n"
           "                        3840x2160 (default 640x480)\n"
           "      --help            show this help and exit\n"
           "      --version         show the version and exit\n"
           "\n"
           "Exit status:\n"
           "  0    the intro ended with Escape or a close request, a recording was written, or\n"
           "       the window could not be set up (a message says why)\n"
           "  1    no sound output could be started, the display was lost, or a recording failed\n"
           "  2    the command line was wrong\n"
           "  128+N  ended at once by signal N (a second Ctrl-C or SIGTERM, or one that came\n"
           "       while the intro was starting or ending); a first one during the intro ends it\n"
           "       as Escape does\n"
           "\n"
           "Environment:\n"
           "  SDL_AUDIODRIVER   the sound output SDL uses: pulseaudio, pipewire, alsa, or dummy\n"
           "                    (silent) and disk (into SDL_DISKAUDIOFILE) without a sound card\n"
           "  SDL_VIDEODRIVER   the display SDL uses: x11, wayland or kmsdrm (by default x11 and\n"
           "                    kmsdrm, and wayland when WAYLAND_DISPLAY is set)\n"
           "  DISPLAY           the X display to open the window on\n";
}

std::string versionText() { return std::string("morvenhal ") + MORVENHAL_VERSION + "\n"; }
