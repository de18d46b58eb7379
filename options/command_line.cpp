// Parsing with getopt_long, so abbreviations, --option=value and "--" work as in GNU tools.
#include "options/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Turns argv into a CommandLine in two passes. The loop in parseCommandLine reads one option at a
// time, converts its value with the parse helpers and records its id; once the line has ended, the
// ids given decide the action and which combinations are refused. That split makes the order of
// options irrelevant, except for which error is met first. Each failure leaves through refuse with
// a one-line text, and range checks of a recording are left to captureSettingsProblem. The ids
// must be distinct, non-zero and different from ':' and '?', which getopt_long returns for its own
// errors.
enum OptionId {
    Fullscreen = 'f',
    Once = 'o',
    Mute = 'm',
    CaptureFile = 'c',
    Fps = 'r',
    Start = 't',
    Seconds = 's',
    Size = 'z',
    Help = 'h',
    Version = 'V'
};

// With a null flag pointer getopt_long returns the row's last field, the id. The all-zero row ends
// the table for getopt_long. There are no short options: the letters serve as ids only, so -f is
// refused as unrecognized.
const option longOptions[] = {
    {"fullscreen", no_argument, nullptr, Fullscreen}, {"once", no_argument, nullptr, Once},
    {"mute", no_argument, nullptr, Mute},              {"capture", required_argument, nullptr, CaptureFile},
    {"fps", required_argument, nullptr, Fps},          {"start", required_argument, nullptr, Start},
    {"seconds", required_argument, nullptr, Seconds},  {"size", required_argument, nullptr, Size},
    {"help", no_argument, nullptr, Help},              {"version", no_argument, nullptr, Version},
    {nullptr, 0, nullptr, 0},
};

// The options that only a recording takes, and those that only the live intro takes.
const OptionId captureOnly[] = {Fps, Start, Seconds};
// Size is in neither list because it applies to both modes, as the frame size with --capture and
// as the window size without it.
const OptionId introOnly[] = {Fullscreen, Once, Mute};

// Gives the full name even when the user typed an abbreviation, so "--mut --mute" is reported as
// '--mute' given twice.
const char* optionName(int id) {
    for (const option& known : longOptions)
        if (known.val == id) return known.name;
    return "";
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whole decimal digits only: no sign, no spaces, no trailing text.
bool parseCount(const char* text, int& value) {
    // strtol would skip leading spaces and accept a sign; asking for a digit first shuts both out,
    // and the empty string as well.
    if (!isDigit(*text)) return false;
    // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    // The limit is tested while the number is still a long, so the conversion to int below cannot
    // lose anything. 1000000 is accepted, 1000001 is not. The output is left untouched on failure.
    if (*end != '\0' || errno == ERANGE || parsed > 1000000) return false;
    value = int(parsed);
    return true;
}

// Decimal seconds: digits with at most one point ("10", "2.5", ".5", "3."), as a user writes
// them; no exponent, hexadecimal or words such as "inf". A minus sign is read, so that the
// settings' check can say that the value must not be negative.
bool parseSeconds(const char* text, double& value) {
    // The scan settles the syntax before strtod runs, since strtod alone would also take
    // exponents, hexadecimal and "inf". "-2.5" passes here and is refused later by
    // captureSettingsProblem.
    bool digits = false, point = false;
    for (const char* c = *text == '-' ? text + 1 : text; *c; ++c) {
        if (isDigit(*c)) {
            digits = true;
        } else if (*c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // Catches the empty text, "-", "." and "-.", which get through the loop without a digit.
    if (!digits) return false;
    value = std::strtod(text, nullptr);
    // A string of several hundred digits is valid syntax but overflows to infinity in strtod.
    return std::isfinite(value);
}

// A whole number ("60"), an NTSC rate as a fraction ("60000/1001") or as its decimal to two
// decimals or more ("59.94", "23.976", "23.98": within rounding of k x 1000 / 1001).
bool parseFrameRate(const std::string& text, FrameRate& rate) {
    // Three forms are tried in turn: whole number, fraction, decimal. Only the form is judged
    // here, so "500" is accepted and the range check in captureSettingsProblem refuses it. The
    // rate may already be overwritten when false is returned, so the caller must not use it then.
    int whole = 0, den = 0, fraction = 0;
    if (parseCount(text.c_str(), whole)) {
        rate = {whole, 1};
        return true;
    }
    if (const std::size_t slash = text.find('/'); slash != std::string::npos) {
        if (!parseCount(text.substr(0, slash).c_str(), whole) || !parseCount(text.substr(slash + 1).c_str(), den))
            return false;
        rate = {whole, den};
        // Over 1001 the numerator must be a multiple of 1000: 60000/1001 passes, 59940/1001 does
        // not. "0/1001" passes too and falls to the range check.
        return den == 1 || (den == ntscRateDenominator && whole % 1000 == 0);
    }
    const std::size_t point = text.find('.');
    // Both sides of the point must be plain digits, so strtod below reads the entire text. One
    // decimal is too coarse to tell the rates apart: "59.9" and even "60.0" are refused.
    if (point == std::string::npos || text.size() - point - 1 < 2 || !parseCount(text.substr(0, point).c_str(), whole) ||
        !parseCount(text.substr(point + 1).c_str(), fraction))
        return false;
    const double perSecond = std::strtod(text.c_str(), nullptr);
    // "30.00" means exactly 30. Without this branch it would be matched to 30000/1001, differ by
    // 0.03 and be refused.
    if (fraction == 0) {
        rate = {whole, 1};
        return true;
    }
    // Finds the nearest k for which k x 1000 / 1001 gives the decimal: 59.94 x 1.001 is 59.99994,
    // so k is 60 and the rate 60000/1001. The whole part is at most 1000000, which keeps k x 1000
    // within an int.
    const long k = std::lround(perSecond * ntscRateDenominator / 1000.0);
    rate = {int(k * 1000), ntscRateDenominator};
    // "23.98" gives k = 24, or 23.976, 0.004 away, and passes; "25.50" gives k = 26, or 25.974,
    // and fails. The test of k matters for tiny values: "0.001" rounds to k = 0 and would lie
    // within the tolerance.
    return k > 0 && std::abs(perSecond - rate.perSecond()) < 0.005;
}

bool parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first lower-case x. In "1280x720x2" the rest, "720x2", is no plain count and
    // is refused. Limits are left to the checks of the chosen mode, so "0x0" parses.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return parseCount(text.substr(0, x).c_str(), width) && parseCount(text.substr(x + 1).c_str(), height);
}

// Starts from a fresh CommandLine, so options read before the error do not reach the caller.
CommandLine refuse(std::string problem) {
    CommandLine refused;
    refused.action = CommandLine::Action::Refuse;
    refused.problem = std::move(problem);
    return refused;
}

bool given(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Tests the lower limit only. It also runs without --size, when the default 640x480 passes.
std::string windowSizeProblem(const IntroSettings& intro) {
    if (intro.width < minWindowWidth || intro.height < minWindowHeight)
        return "window size " + std::to_string(intro.width) + "x" + std::to_string(intro.height) + " is below " +
               std::to_string(minWindowWidth) + "x" + std::to_string(minWindowHeight);
    return {};
}

}  // namespace

// Returns at the first problem. Malformed values are refused inside the loop, even beside --help,
// while ranges and combinations are checked only after help and version have been answered:
// "--help --fps 500" shows the help, "--help --fps abc" is refused.
CommandLine parseCommandLine(int argc, char* const argv[]) {
    CommandLine command;
    std::vector<int> ids;  // the options given, in order
    int width = 0, height = 0;  // of --size, the recording's or the window's

    opterr = 0;  // problems are reported by the caller, in one line
    optind = 0;  // 0, not 1: glibc then starts afresh, so the parser can run more than once
    for (;;) {
        // "+": stop at the first non-option; ":": a missing value comes back as ':', not '?'.
        const int id = getopt_long(argc, argv, "+:", longOptions, nullptr);
        if (id == -1) break;
        // A value can only be missing when its option is the last argument, and getopt_long has
        // already stepped past it, so optind - 1 names it.
        if (id == ':') return refuse(std::string("option '") + argv[optind - 1] + "' requires a value");
        // Also reached by an ambiguous abbreviation, such as "--s" for start, seconds and size,
        // and by a value given to an option that takes none, such as "--mute=1".
        if (id == '?') return refuse(std::string("unrecognized option '") + argv[optind - 1] + "'");
        // A second use is refused rather than letting the later value win. This also keeps ids to
        // one entry per option.
        if (given(ids, id)) return refuse(std::string("option '--") + optionName(id) + "' given twice");
        ids.push_back(id);

        switch (id) {
        case Fullscreen:
            command.intro.fullscreen = true;
            break;
        case Once:
            command.intro.once = true;
            break;
        case Mute:
            command.intro.mute = true;
            break;
        case CaptureFile:
            command.capture.file = optarg;
            // "--capture=" counts as having a value, an empty one, so getopt_long does not report
            // it as missing.
            if (command.capture.file.empty()) return refuse("option '--capture' requires a file name");
            break;
        case Fps:
            if (!parseFrameRate(optarg, command.capture.fps))
                return refuse(std::string("invalid frame rate '") + optarg +
                              "' (frames per second: a whole number, e.g. 60, or 23.976, 29.97, 59.94, 60000/1001)");
            break;
        case Start:
            if (!parseSeconds(optarg, command.capture.start))
                return refuse(std::string("invalid start '") + optarg + "' (seconds of intro time, e.g. 30 or 2.5)");
            break;
        case Seconds: {
            // Parsed into a local first, because the setting is an optional: it stays empty unless
            // --seconds was given, and empty means no explicit length.
            double seconds = 0;
            if (!parseSeconds(optarg, seconds))
                return refuse(std::string("invalid length '") + optarg + "' (seconds, e.g. 10 or 2.5)");
            command.capture.seconds = seconds;
            break;
        }
        case Size:
            // Kept in locals because --capture may still follow, and only then is it known whether
            // the size is the recording's or the window's.
            if (!parseSize(optarg, width, height))
                return refuse(std::string("invalid size '") + optarg + "' (WIDTHxHEIGHT, e.g. 1280x720)");
            break;
        }
    }
    // optind is now at the first argument that is not an option, or just past a "--", so anything
    // left is a stray argument.
    if (optind < argc) return refuse(std::string("unexpected argument '") + argv[optind] + "'");
    // Asked for help or the version, the program does nothing else, but only once the whole
    // line is known to be right.
    if (given(ids, Help)) {
        // Tested before the version, so help wins when both are given.
        command.action = CommandLine::Action::ShowHelp;
        return command;
    }
    if (given(ids, Version)) {
        command.action = CommandLine::Action::ShowVersion;
        return command;
    }

    if (given(ids, CaptureFile)) {
        for (OptionId id : introOnly)
            if (given(ids, id)) return refuse(std::string("options '--") + optionName(id) + "' and '--capture' cannot be combined");
        command.action = CommandLine::Action::Capture;
        // Copied only when given, since the locals are 0 otherwise and would overwrite the default
        // 640x480.
        if (given(ids, Size)) {
            command.capture.width = width;
            command.capture.height = height;
        }
        // Runs after the size is filled in, so it sees the settings exactly as they will be
        // returned.
        const std::string problem = captureSettingsProblem(command.capture);
        if (!problem.empty()) return refuse(problem);
        return command;
    }
    // Reached without --capture only, where a rate, start or length would have no effect and is
    // refused instead of ignored.
    for (OptionId id : captureOnly)
        if (given(ids, id)) return refuse(std::string("option '--") + optionName(id) + "' needs --capture FILE");
    if (given(ids, Size)) {
        if (command.intro.fullscreen) return refuse("options '--fullscreen' and '--size' cannot be combined");
        // Lets the caller tell an explicit "--size 640x480" from the same default size.
        command.intro.sizeGiven = true;
        command.intro.width = width;
        command.intro.height = height;
    }
    const std::string problem = windowSizeProblem(command.intro);
    if (!problem.empty()) return refuse(problem);
    return command;
}

// One literal, written by hand: the limits and defaults quoted in it (64x48, 3840x2160, 640x480,
// 60 fps) are not taken from the constants in options/capture_settings.h and must be changed along
// with them.
const char* helpText() {
    return "Usage: morvenhal [--fullscreen] [--size WxH] [--once] [--mute]\n"
           "       morvenhal --capture FILE [--fps N] [--start S] [--seconds S] [--size WxH]\n"
           "Plays the intro \"Morvenhal tIK - 2004\" with its music until Escape is held or the\n"
           "window is closed.\n"
           "\n"
           "Options:\n"
           "      --fullscreen      fill the screen at the desktop's resolution, the picture kept\n"
           "                        at 4:3 between black bars, the mouse pointer hidden\n"
           "      --size WxH        with --capture, the frame size of the recording: even numbers\n"
           "                        from 64x48 to 3840x2160 (default 640x480); without it, a\n"
           "                        window of that size, from 64x48 to the screen's, the picture\n"
           "                        kept at 4:3 between black bars\n"
           "      --once            play the song once through and end by itself, fading out\n"
           "      --mute            play without sound, on no sound device at all\n"
           "      --capture FILE    record the intro with its music to the video FILE instead of\n"
           "                        showing it; no display or sound card needed. The extension\n"
           "                        picks the format: .mp4 (H.264, AAC), .mkv (lossless FFV1,\n"
           "                        FLAC), .webm (VP9, Opus)\n"
           "      --fps N           frames per second of the recording (default 60): a whole\n"
           "                        number, or an NTSC rate as video editors use them, exactly\n"
           "                        N x 1000/1001: 23.976, 29.97, 59.94, or as 24000/1001,\n"
           "                        30000/1001, 60000/1001\n"
           "      --start S         intro time in seconds at which the recording begins\n"
           "                        (default 0)\n"
           "      --seconds S       length of the recording (default: to the end of the song's\n"
           "                        first pass, fading out as --once does)\n"
           "      --help            show this help and exit\n"
           "      --version         show the version and exit\n"
           "\n"
           "Keys: Escape ends the intro; F11 or Alt+Enter switches between window and full\n"
           "screen.\n"
           "\n"
           "Exit status:\n"
           "  0    the intro ended with Escape, a close request or the end of --once, a\n"
           "       recording was written, or the window could not be set up (a message says\n"
           "       why)\n"
           "  1    no sound output could be started, the display was lost, or a recording failed\n"
           "  2    the command line was wrong\n"
           "  128+N  ended by signal N: at once for a second Ctrl-C or SIGTERM, or one that came\n"
           "       while the intro was starting or ending; a first one during the intro ends it\n"
           "       as Escape does, during a recording it ends the file with the frames so far\n"
           "\n"
           "Environment:\n"
           "  SDL_AUDIODRIVER   the sound output SDL uses: pulseaudio, pipewire, alsa, or dummy\n"
           "                    (silent) and disk (into SDL_DISKAUDIOFILE) without a sound card\n"
           "  SDL_VIDEODRIVER   the display SDL uses: x11, wayland or kmsdrm (by default x11 and\n"
           "                    kmsdrm, and wayland when WAYLAND_DISPLAY is set)\n"
           "  DISPLAY           the X display to open the window on\n"
           "  LP_NUM_THREADS    the threads Mesa's software renderer draws a recording on\n"
           "                    (default a third of the cores, at most 6)\n";
}

// The leading std::string makes each + a string concatenation.
std::string versionText() { return std::string("morvenhal ") + MORVENHAL_VERSION + "\n"; }
