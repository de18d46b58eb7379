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

// The command as typed, for test listings.
void printCommand(const std::vector<std::string>& arguments, std::ostream* out) {
    *out << "morvenhal";
    for (const std::string& argument : arguments) *out << ' ' << argument;
}

struct AcceptedCase {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    bool fullscreen;
    CaptureSettings capture;
};

void PrintTo(const AcceptedCase& c, std::ostream* out) { printCommand(c.arguments, out); }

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
        AcceptedCase{"NoArguments", {}, Action::RunIntro, false, {}},
        AcceptedCase{"FullScreen", {"--fullscreen"}, Action::RunIntro, true, {}},
        AcceptedCase{"FullScreenAbbreviated", {"--full"}, Action::RunIntro, true, {}},  // a unique abbreviation
        AcceptedCase{"CaptureWithItsDefaults", {"--capture", "a.mkv"}, Action::Capture, false,
                     {"a.mkv", 60, {}, 640, 480}},
        AcceptedCase{"CaptureWithEveryValue",
                     {"--capture=a.mp4", "--fps=24", "--seconds", "2.5", "--size", "1280x720"}, Action::Capture,
                     false, {"a.mp4", 24, 2.5, 1280, 720}},
        AcceptedCase{"CaptureFileLookingLikeAnOption", {"--fps", "30", "--capture", "--odd-name.webm"},
                     Action::Capture, false, {"--odd-name.webm", 30, {}, 640, 480}},
        AcceptedCase{"CaptureWithTheSmallestValues",
                     {"--capture", "B.MKV", "--seconds", "0.5", "--size", "64x48", "--fps", "1"}, Action::Capture,
                     false, {"B.MKV", 1, 0.5, 64, 48}},
        AcceptedCase{"Help", {"--help"}, Action::ShowHelp, false, {}},
        AcceptedCase{"HelpAsSoonAsSeen", {"--fullscreen", "--help", "--bogus"}, Action::ShowHelp, false, {}},
        AcceptedCase{"Version", {"--version"}, Action::ShowVersion, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string problem;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { printCommand(c.arguments, out); }

class RefusedCommandLine : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCommandLine, NamesTheProblem) {
    const CommandLine command = parse(GetParam().arguments);
    EXPECT_EQ(command.action, Action::Refuse);
    EXPECT_EQ(command.problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedCommandLine,
    ::testing::Values(
        RefusedCase{"UnknownOption", {"--bogus"}, "unrecognized option '--bogus'"},
        RefusedCase{"UnknownShortOption", {"-x"}, "unrecognized option '-x'"},
        RefusedCase{"AmbiguousAbbreviation", {"--f"}, "unrecognized option '--f'"},  // --fullscreen or --fps
        RefusedCase{"StrayArgument", {"stray"}, "unexpected argument 'stray'"},
        RefusedCase{"OptionAfterTheEndOfOptions", {"--", "--fullscreen"}, "unexpected argument '--fullscreen'"},
        RefusedCase{"CaptureWithoutAValue", {"--capture"}, "option '--capture' requires a value"},
        RefusedCase{"CaptureWithAnEmptyValue", {"--capture="}, "option '--capture' requires a file name"},
        RefusedCase{"FpsNotANumber", {"--capture", "a.mkv", "--fps", "abc"},
                    "invalid frame rate 'abc' (frames per second, e.g. 60)"},
        RefusedCase{"FpsNegative", {"--capture", "a.mkv", "--fps", "-5"},
                    "invalid frame rate '-5' (frames per second, e.g. 60)"},
        RefusedCase{"FpsWithAUnit", {"--capture", "a.mkv", "--fps", "60fps"},
                    "invalid frame rate '60fps' (frames per second, e.g. 60)"},
        RefusedCase{"SecondsNotANumber", {"--capture", "a.mkv", "--seconds", "ten"},
                    "invalid length 'ten' (seconds, e.g. 10 or 2.5)"},
        RefusedCase{"SecondsInfinite", {"--capture", "a.mkv", "--seconds", "inf"},
                    "invalid length 'inf' (seconds, e.g. 10 or 2.5)"},
        RefusedCase{"SizeWithoutHeight", {"--capture", "a.mkv", "--size", "640"},
                    "invalid size '640' (WIDTHxHEIGHT, e.g. 1280x720)"},
        RefusedCase{"SizeWithoutWidth", {"--capture", "a.mkv", "--size", "x480"},
                    "invalid size 'x480' (WIDTHxHEIGHT, e.g. 1280x720)"},
        RefusedCase{"FpsTwice", {"--capture", "a.mkv", "--fps", "30", "--fps", "60"}, "option '--fps' given twice"},
        RefusedCase{"FullScreenTwice", {"--fullscreen", "--fullscreen"}, "option '--fullscreen' given twice"},
        RefusedCase{"CaptureTwice", {"--capture", "a.mkv", "--capture", "b.mkv"}, "option '--capture' given twice"},
        RefusedCase{"FpsWithoutCapture", {"--fps", "30"}, "option '--fps' needs --capture FILE"},
        // In form, but not what the recorder takes: its own reasons.
        RefusedCase{"FpsZero", {"--capture", "a.mkv", "--fps", "0"}, "frame rate 0 is outside 1 to 240"},
        RefusedCase{"SizeBelowTheSmallest", {"--capture", "a.mkv", "--size", "10x10"},
                    "frame size 10x10 is below 64x48"},
        RefusedCase{"SizeOdd", {"--capture", "a.mkv", "--size", "641x480"}, "frame size 641x480 must be even"},
        RefusedCase{"SecondsNegative", {"--capture", "a.mkv", "--seconds", "-1"}, "length must not be negative"},
        RefusedCase{"UnknownFileType", {"--capture", "a.avi"},
                    "unknown video file type of a.avi: the name must end in .mp4, .mkv or .webm"},
        RefusedCase{"FullScreenWithCapture", {"--fullscreen", "--capture", "a.mkv"},
                    "options '--fullscreen' and '--capture' cannot be combined"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineTexts, HelpNamesEveryOptionAndVersionTheRelease) {
    const std::string help = helpText();
    for (const char* option : {"--fullscreen", "--capture FILE", "--fps N", "--seconds S", "--size WxH", "--help",
                               "--version", "SDL_AUDIODRIVER", "SDL_VIDEODRIVER", "Exit status"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_EQ(versionText(), std::string("morvenhal ") + MORVENHAL_VERSION + "\n");
}

}  // namespace
