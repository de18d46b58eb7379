#include "options/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = CommandLine::Action;

CommandLine parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "morvenhal");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return parseCommandLine(int(arguments.size()), argv.data());
}

struct AcceptedCase {
    std::vector<std::string> arguments;
    Action action;
    bool fullscreen;
    CaptureSettings capture;
};

class AcceptedCommandLine : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedCommandLine, GivesTheActionAndItsValues) {
    const AcceptedCase& c = GetParam();
    const CommandLine command = parse(c.arguments);
    EXPECT_EQ(command.action, c.action) << command.problem;
    EXPECT_EQ(command.fullscreen, c.fullscreen);
    EXPECT_EQ(command.capture.file, c.capture.file);
    EXPECT_EQ(command.capture.fps, c.capture.fps);
    EXPECT_EQ(command.capture.seconds, c.capture.seconds);
    EXPECT_EQ(command.capture.width, c.capture.width);
    EXPECT_EQ(command.capture.height, c.capture.height);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, AcceptedCommandLine,
    ::testing::Values(
        AcceptedCase{{}, Action::RunIntro, false, {}},
        AcceptedCase{{"--fullscreen"}, Action::RunIntro, true, {}},
        AcceptedCase{{"--full"}, Action::RunIntro, true, {}},  // a unique abbreviation
        AcceptedCase{{"--capture", "a.mkv"}, Action::Capture, false, {"a.mkv", 60, {}, 640, 480}},
        AcceptedCase{{"--capture=a.mp4", "--fps=24", "--seconds", "2.5", "--size", "1280x720"},
                     Action::Capture, false, {"a.mp4", 24, 2.5, 1280, 720}},
        AcceptedCase{{"--fps", "30", "--capture", "--odd-name.webm"}, Action::Capture, false,
                     {"--odd-name.webm", 30, {}, 640, 480}},  // a value may look like an option
        AcceptedCase{{"--capture", "B.MKV", "--seconds", "0.5", "--size", "64x48", "--fps", "1"}, Action::Capture,
                     false, {"B.MKV", 1, 0.5, 64, 48}},
        AcceptedCase{{"--help"}, Action::ShowHelp, false, {}},
        AcceptedCase{{"--fullscreen", "--help", "--bogus"}, Action::ShowHelp, false, {}},  // help as soon as seen
        AcceptedCase{{"--version"}, Action::ShowVersion, false, {}}));

struct RefusedCase {
    std::vector<std::string> arguments;
    std::string problem;
};

class RefusedCommandLine : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCommandLine, NamesTheProblem) {
    const CommandLine command = parse(GetParam().arguments);
    EXPECT_EQ(command.action, Action::Refuse);
    EXPECT_EQ(command.problem, GetParam().problem);
}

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
        RefusedCase{{"--capture", "a.mkv", "--fps", "abc"}, "invalid frame rate 'abc' (frames per second, e.g. 60)"},
        RefusedCase{{"--capture", "a.mkv", "--fps", "-5"}, "invalid frame rate '-5' (frames per second, e.g. 60)"},
        RefusedCase{{"--capture", "a.mkv", "--fps", "60fps"}, "invalid frame rate '60fps' (frames per second, e.g. 60)"},
        RefusedCase{{"--capture", "a.mkv", "--seconds", "ten"}, "invalid length 'ten' (seconds, e.g. 10 or 2.5)"},
        RefusedCase{{"--capture", "a.mkv", "--seconds", "inf"}, "invalid length 'inf' (seconds, e.g. 10 or 2.5)"},
        RefusedCase{{"--capture", "a.mkv", "--size", "640"}, "invalid size '640' (WIDTHxHEIGHT, e.g. 1280x720)"},
        RefusedCase{{"--capture", "a.mkv", "--size", "x480"}, "invalid size 'x480' (WIDTHxHEIGHT, e.g. 1280x720)"},
        RefusedCase{{"--capture", "a.mkv", "--fps", "30", "--fps", "60"}, "option '--fps' given twice"},
        RefusedCase{{"--fullscreen", "--fullscreen"}, "option '--fullscreen' given twice"},
        RefusedCase{{"--capture", "a.mkv", "--capture", "b.mkv"}, "option '--capture' given twice"},
        RefusedCase{{"--fps", "30"}, "option '--fps' needs --capture FILE"},
        // In form, but not what the recorder takes: its own reasons.
        RefusedCase{{"--capture", "a.mkv", "--fps", "0"}, "frame rate 0 is outside 1 to 240"},
        RefusedCase{{"--capture", "a.mkv", "--size", "10x10"}, "frame size 10x10 is below 64x48"},
        RefusedCase{{"--capture", "a.mkv", "--size", "641x480"}, "frame size 641x480 must be even"},
        RefusedCase{{"--capture", "a.mkv", "--seconds", "-1"}, "length must not be negative"},
        RefusedCase{{"--capture", "a.avi"}, "unknown video file type of a.avi: the name must end in .mp4, .mkv or .webm"},
        RefusedCase{{"--fullscreen", "--capture", "a.mkv"}, "options '--fullscreen' and '--capture' cannot be combined"}));

TEST(CommandLineTexts, HelpNamesEveryOptionAndVersionTheRelease) {
    const std::string help = helpText();
    for (const char* option : {"--fullscreen", "--capture FILE", "--fps N", "--seconds S", "--size WxH", "--help",
                               "--version", "SDL_AUDIODRIVER", "SDL_VIDEODRIVER", "Exit status"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_EQ(versionText(), std::string("morvenhal ") + MORVENHAL_VERSION + "\n");
}

}  // namespace
