/*
 * Runs whole command lines through parseCommandLine and compares what comes back with two tables:
 * lines that are accepted, with the action and settings they must give, and lines that are
 * refused, with their message. parse turns a row's arguments into argc and argv for both
 * parameterized tests. printCommand and caseName serve both tables too, since each case type keeps
 * its command in a member named arguments. A closing test looks at the help and version texts,
 * which need no command line.
 */
#include "options/command_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Action = CommandLine::Action;

// argv needs writable char pointers, so the arguments are taken by value and the pointers go into
// that copy. The copy ends with the call, so the CommandLine returned must not rely on pointers
// into argv. For "--fps", "30" argc is 3 and argv holds four entries, the last one null.
CommandLine parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "morvenhal");
    std::vector<char*> argv;
    // The pointers are taken only after the program name is in place, because the insert can move
    // the strings and leave earlier pointers stale.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return parseCommandLine(int(arguments.size()), argv.data());
}

// The command as typed, for test listings.
void printCommand(const std::vector<std::string>& arguments, std::ostream* out) {
    *out << "morvenhal";
    for (const std::string& argument : arguments) *out << ' ' << argument;
}

// A test name from the arguments: their letters and digits, words joined by underscores, after
// the case's number, which keeps names apart.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    // GoogleTest takes only letters, digits and underscores here. "--capture", "a.mkv" at index 6
    // becomes 6_capture_amkv. Without the index, dropping the punctuation could make two rows
    // alike, as with 2.5 and 25.
    std::string name = std::to_string(info.index);
    for (const std::string& argument : info.param.arguments) {
        name += '_';
        // isalnum is undefined for negative values other than EOF, and a plain char can be
        // negative, hence the cast.
        for (char c : argument)
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    }
    return info.param.arguments.empty() ? name + "_NoArguments" : name;
}

// Rows are checked against both intro and capture, so {} is an expectation too: the settings of
// the other mode must stay at their defaults. A size given with --capture, for instance, must
// leave intro.sizeGiven at its default, and one given without it must leave the capture size
// alone.
struct AcceptedCase {
    std::vector<std::string> arguments;
    Action action;
    IntroSettings intro;
    CaptureSettings capture;
};

// sizeGiven is worked out from the numbers: anything but 640x480 counts as given. A row that types
// --size 640x480 cannot be built with this alone and has to set sizeGiven itself.
IntroSettings live(bool fullscreen, int width = 640, int height = 480, bool once = false, bool mute = false) {
    IntroSettings intro;
    intro.fullscreen = fullscreen;
    intro.sizeGiven = width != 640 || height != 480;
    intro.width = width;
    intro.height = height;
    intro.once = once;
    intro.mute = mute;
    return intro;
}

// The values are matched to the members of CaptureSettings by position, so reordering those
// members means reordering this list.
CaptureSettings recording(std::string file, FrameRate fps, double start, std::optional<double> seconds, int width,
                          int height) {
    return {std::move(file), fps, start, seconds, width, height};
}

void PrintTo(const AcceptedCase& c, std::ostream* out) { printCommand(c.arguments, out); }

class AcceptedCommandLine : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedCommandLine, GivesTheActionAndItsValues) {
    const AcceptedCase& c = GetParam();
    const CommandLine command = parse(c.arguments);
    // The problem is printed on failure, so a line refused by mistake tells its reason.
    EXPECT_EQ(command.action, c.action) << command.problem;
    EXPECT_EQ(command.intro.fullscreen, c.intro.fullscreen);
    EXPECT_EQ(command.intro.once, c.intro.once);
    EXPECT_EQ(command.intro.mute, c.intro.mute);
    EXPECT_EQ(command.intro.sizeGiven, c.intro.sizeGiven);
    // Without --size the window's width and height are left unchecked; sizeGiven above already
    // says that they were not asked for.
    if (c.intro.sizeGiven) {
        EXPECT_EQ(command.intro.width, c.intro.width);
        EXPECT_EQ(command.intro.height, c.intro.height);
    }
    // Exact comparison works for these doubles because the rows use values such as 2.25 and 0.5,
    // which binary holds without rounding.
    EXPECT_EQ(command.capture.start, c.capture.start);
    EXPECT_EQ(command.capture.file, c.capture.file);
    EXPECT_EQ(command.capture.fps, c.capture.fps);
    // An empty optional equals only another empty one, so a missing --seconds is told apart from a
    // length of 0.
    EXPECT_EQ(command.capture.seconds, c.capture.seconds);
    EXPECT_EQ(command.capture.width, c.capture.width);
    EXPECT_EQ(command.capture.height, c.capture.height);
}

// 24000/1001 is 23.97602..., so 23.976 and 23.98 are that rate rounded to three and two decimals,
// and both must give the exact fraction. A whole rate may also come as 25.00 or 50/1. Help wins
// over --fullscreen on the same line, though the option is still recorded.
INSTANTIATE_TEST_SUITE_P(
    Arguments, AcceptedCommandLine,
    ::testing::Values(
        AcceptedCase{{}, Action::RunIntro, {}, {}},
        AcceptedCase{{"--fullscreen"}, Action::RunIntro, live(true), {}},
        AcceptedCase{{"--full"}, Action::RunIntro, live(true), {}},  // a unique abbreviation
        AcceptedCase{{"--size", "1280x960", "--once", "--mute"}, Action::RunIntro, live(false, 1280, 960, true, true), {}},
        AcceptedCase{{"--size=64x48"}, Action::RunIntro, live(false, 64, 48), {}},
        AcceptedCase{{"--size", "1001x333"}, Action::RunIntro, live(false, 1001, 333), {}},  // any shape, odd too
        AcceptedCase{{"--capture", "a.mkv"}, Action::Capture, {}, recording("a.mkv", 60, 0, {}, 640, 480)},
        AcceptedCase{{"--capture=a.mp4", "--fps=24", "--seconds", "2.5", "--size", "1280x720"}, Action::Capture, {},
                     recording("a.mp4", 24, 0, 2.5, 1280, 720)},
        AcceptedCase{{"--fps", "30", "--capture", "--odd-name.webm"}, Action::Capture, {},
                     recording("--odd-name.webm", 30, 0, {}, 640, 480)},  // a value may look like an option
        AcceptedCase{{"--capture", "B.MKV", "--seconds", "0.5", "--size", "64x48", "--fps", "1"}, Action::Capture, {},
                     recording("B.MKV", 1, 0, 0.5, 64, 48)},
        // The NTSC rates, exactly k x 1000 / 1001, in every way editors write them.
        AcceptedCase{{"--capture", "n.mp4", "--fps", "59.94"}, Action::Capture, {},
                     recording("n.mp4", {60000, 1001}, 0, {}, 640, 480)},
        AcceptedCase{{"--capture", "n.mp4", "--fps", "60000/1001"}, Action::Capture, {},
                     recording("n.mp4", {60000, 1001}, 0, {}, 640, 480)},
        AcceptedCase{{"--capture", "n.mp4", "--fps", "29.97"}, Action::Capture, {},
                     recording("n.mp4", {30000, 1001}, 0, {}, 640, 480)},
        AcceptedCase{{"--capture", "n.mp4", "--fps", "23.976"}, Action::Capture, {},
                     recording("n.mp4", {24000, 1001}, 0, {}, 640, 480)},
        AcceptedCase{{"--capture", "n.mp4", "--fps", "23.98"}, Action::Capture, {},
                     recording("n.mp4", {24000, 1001}, 0, {}, 640, 480)},
        AcceptedCase{{"--capture", "n.mp4", "--fps", "24000/1001"}, Action::Capture, {},
                     recording("n.mp4", {24000, 1001}, 0, {}, 640, 480)},
        AcceptedCase{{"--capture", "n.mp4", "--fps", "25.00"}, Action::Capture, {}, recording("n.mp4", 25, 0, {}, 640, 480)},
        AcceptedCase{{"--capture", "n.mp4", "--fps", "50/1"}, Action::Capture, {}, recording("n.mp4", 50, 0, {}, 640, 480)},
        AcceptedCase{{"--capture", "c.mkv", "--start", "30", "--seconds", ".5"}, Action::Capture, {},
                     recording("c.mkv", 60, 30, 0.5, 640, 480)},
        AcceptedCase{{"--capture", "c.mkv", "--start=2.25"}, Action::Capture, {}, recording("c.mkv", 60, 2.25, {}, 640, 480)},
        AcceptedCase{{"--capture", "c.mkv", "--start", "200", "--seconds", "5"}, Action::Capture, {},
                     recording("c.mkv", 60, 200, 5.0, 640, 480)},  // past the first pass, with a length
        AcceptedCase{{"--help"}, Action::ShowHelp, {}, {}},
        AcceptedCase{{"--fullscreen", "--help"}, Action::ShowHelp, live(true), {}},
        AcceptedCase{{"--version"}, Action::ShowVersion, {}, {}}),
    caseName<AcceptedCase>);

// problem is the whole message, not a part of it, so a change of wording in the parser needs the
// same change here.
struct RefusedCase {
    std::vector<std::string> arguments;
    std::string problem;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { printCommand(c.arguments, out); }

class RefusedCommandLine : public ::testing::TestWithParam<RefusedCase> {};

// Only the action and the message are compared; the settings of a refused line are left open.
TEST_P(RefusedCommandLine, NamesTheProblem) {
    const CommandLine command = parse(GetParam().arguments);
    EXPECT_EQ(command.action, Action::Refuse);
    EXPECT_EQ(command.problem, GetParam().problem);
}

// A value is refused either for its form or for its limits, with different messages: --fps -5 is
// not a frame rate in form, while --seconds -1 is read as a number and then refused as negative.
// 60000/1000 equals 60, yet it is refused in form; 360000/1001 has an accepted form and fails at
// the limit. An odd size such as 641x480 is refused for a recording, while the accepted table has
// a window of 1001x333. Asking for help does not hide an error elsewhere on the line.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedCommandLine,
    ::testing::Values(
        RefusedCase{{"--bogus"}, "unrecognized option '--bogus'"},
        RefusedCase{{"-x"}, "unrecognized option '-x'"},
        RefusedCase{{"--f"}, "unrecognized option '--f'"},  // --fullscreen or --fps
        RefusedCase{{"stray"}, "unexpected argument 'stray'"},
        RefusedCase{{"--", "--fullscreen"}, "unexpected argument '--fullscreen'"},
        RefusedCase{{"--capture"}, "option '--capture' requires a value"},
        RefusedCase{{"--capture="}, "option '--capture' requires a file name"},
        RefusedCase{{"--capture", "a.mkv", "--fps", "abc"}, "invalid frame rate 'abc' (frames per second: a whole number, e.g. 60, or 23.976, 29.97, 59.94, 60000/1001)"},
        RefusedCase{{"--capture", "a.mkv", "--fps", "-5"}, "invalid frame rate '-5' (frames per second: a whole number, e.g. 60, or 23.976, 29.97, 59.94, 60000/1001)"},
        RefusedCase{{"--capture", "a.mkv", "--fps", "60fps"}, "invalid frame rate '60fps' (frames per second: a whole number, e.g. 60, or 23.976, 29.97, 59.94, 60000/1001)"},
        RefusedCase{{"--capture", "a.mkv", "--fps", "59.9"}, "invalid frame rate '59.9' (frames per second: a whole number, e.g. 60, or 23.976, 29.97, 59.94, 60000/1001)"},
        RefusedCase{{"--capture", "a.mkv", "--fps", "25.5"}, "invalid frame rate '25.5' (frames per second: a whole number, e.g. 60, or 23.976, 29.97, 59.94, 60000/1001)"},
        RefusedCase{{"--capture", "a.mkv", "--fps", "60000/1000"}, "invalid frame rate '60000/1000' (frames per second: a whole number, e.g. 60, or 23.976, 29.97, 59.94, 60000/1001)"},
        RefusedCase{{"--capture", "a.mkv", "--fps", "59940/1001"}, "invalid frame rate '59940/1001' (frames per second: a whole number, e.g. 60, or 23.976, 29.97, 59.94, 60000/1001)"},
        RefusedCase{{"--capture", "a.mkv", "--fps", "59.94.1"}, "invalid frame rate '59.94.1' (frames per second: a whole number, e.g. 60, or 23.976, 29.97, 59.94, 60000/1001)"},
        RefusedCase{{"--capture", "a.mkv", "--seconds", "ten"}, "invalid length 'ten' (seconds, e.g. 10 or 2.5)"},
        RefusedCase{{"--capture", "a.mkv", "--seconds", "inf"}, "invalid length 'inf' (seconds, e.g. 10 or 2.5)"},
        RefusedCase{{"--capture", "a.mkv", "--seconds", "0x1p3"}, "invalid length '0x1p3' (seconds, e.g. 10 or 2.5)"},
        RefusedCase{{"--capture", "a.mkv", "--seconds", "1e2"}, "invalid length '1e2' (seconds, e.g. 10 or 2.5)"},
        RefusedCase{{"--capture", "a.mkv", "--seconds", "."}, "invalid length '.' (seconds, e.g. 10 or 2.5)"},
        RefusedCase{{"--capture", "a.mkv", "--start", "soon"}, "invalid start 'soon' (seconds of intro time, e.g. 30 or 2.5)"},
        RefusedCase{{"--capture", "a.mkv", "--start", "-3"}, "start must not be negative"},
        RefusedCase{{"--capture", "a.mkv", "--start", "86401"}, "start is after 86400 seconds"},
        RefusedCase{{"--start", "3"}, "option '--start' needs --capture FILE"},
        RefusedCase{{"--capture", "a.mkv", "--size", "99999x99999"}, "frame size 99999x99999 is above 3840x2160"},
        RefusedCase{{"--size", "63x48"}, "window size 63x48 is below 64x48"},
        RefusedCase{{"--size", "640x0"}, "window size 640x0 is below 64x48"},
        RefusedCase{{"--fullscreen", "--size", "800x600"}, "options '--fullscreen' and '--size' cannot be combined"},
        RefusedCase{{"--once", "--capture", "a.mkv"}, "options '--once' and '--capture' cannot be combined"},
        RefusedCase{{"--capture", "a.mkv", "--mute"}, "options '--mute' and '--capture' cannot be combined"},
        RefusedCase{{"--help", "--bogus"}, "unrecognized option '--bogus'"},
        RefusedCase{{"--version", "extra"}, "unexpected argument 'extra'"},
        RefusedCase{{"--once", "--once"}, "option '--once' given twice"},
        RefusedCase{{"--capture", "a.mkv", "--size", "640"}, "invalid size '640' (WIDTHxHEIGHT, e.g. 1280x720)"},
        RefusedCase{{"--capture", "a.mkv", "--size", "x480"}, "invalid size 'x480' (WIDTHxHEIGHT, e.g. 1280x720)"},
        RefusedCase{{"--capture", "a.mkv", "--fps", "30", "--fps", "60"}, "option '--fps' given twice"},
        RefusedCase{{"--fullscreen", "--fullscreen"}, "option '--fullscreen' given twice"},
        RefusedCase{{"--capture", "a.mkv", "--capture", "b.mkv"}, "option '--capture' given twice"},
        RefusedCase{{"--fps", "30"}, "option '--fps' needs --capture FILE"},
        // In form, but not what the recorder takes: its own reasons.
        RefusedCase{{"--capture", "a.mkv", "--fps", "0"}, "frame rate 0 is outside 1 to 240"},
        RefusedCase{{"--capture", "a.mkv", "--fps", "360000/1001"}, "frame rate 359.64 is outside 1 to 240"},
        RefusedCase{{"--capture", "a.mkv", "--size", "10x10"}, "frame size 10x10 is below 64x48"},
        RefusedCase{{"--capture", "a.mkv", "--size", "641x480"}, "frame size 641x480 must be even"},
        RefusedCase{{"--capture", "a.mkv", "--seconds", "-1"}, "length must not be negative"},
        RefusedCase{{"--capture", "a.avi"}, "unknown video file type of a.avi: the name must end in .mp4, .mkv or .webm"},
        RefusedCase{{"--fullscreen", "--capture", "a.mkv"}, "options '--fullscreen' and '--capture' cannot be combined"}),
    caseName<RefusedCase>);

// Each text is looked for anywhere in the help, so a new option is checked only once it is added
// to this list.
TEST(CommandLineTexts, HelpNamesEveryOptionAndVersionTheRelease) {
    const std::string help = helpText();
    for (const char* option : {"--fullscreen", "--once", "--mute", "--capture FILE", "--fps N", "59.94", "60000/1001", "--start S",
                               "--seconds S", "--size WxH", "F11", "Alt+Enter", "--help",
                               "--version", "SDL_AUDIODRIVER", "SDL_VIDEODRIVER", "LP_NUM_THREADS", "Exit status"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // Starting from a std::string lets + join the pieces; the newline at the end is part of the
    // expected text.
    EXPECT_EQ(versionText(), std::string("morvenhal ") + MORVENHAL_VERSION + "\n");
}

}  // namespace
