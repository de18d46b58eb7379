// Which settings a recording refuses before any work, and why; and the frame clock's arithmetic.
#include "capture/frame_clock.h"
#include "options/capture_settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// reasonPart is matched as a substring, so the wording around it can change without touching the
// table. A null reasonPart demands an empty problem string instead.
struct SettingsCase {
    const char* name;
    CaptureSettings settings;
    const char* reasonPart;  // nullptr: accepted
};

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// SettingsCase. Without it a failing case would be listed as raw bytes.
void PrintTo(const SettingsCase& settingsCase, std::ostream* out) { *out << settingsCase.name; }

// The defaults form a set that is accepted on its own, so a row spells out the value under test
// and the arguments before it. The start time is not set here and keeps the struct's own initial
// value.
CaptureSettings with(std::string file, int fps = 60, std::optional<double> seconds = {}, int width = 640,
                     int height = 480) {
    CaptureSettings settings;
    settings.file = std::move(file);
    settings.fps = fps;
    settings.seconds = seconds;
    settings.width = width;
    settings.height = height;
    return settings;
}

class CaptureSettingsProblem : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(CaptureSettingsProblem, NamesTheReasonOrAccepts) {
    const std::string problem = captureSettingsProblem(GetParam().settings);
    // The early return also keeps the null pointer away from find below, which needs a real C
    // string.
    if (!GetParam().reasonPart) {
        EXPECT_EQ(problem, "");
        return;
    }
    EXPECT_NE(problem.find(GetParam().reasonPart), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line: " << problem;
}

// Rows sit on both sides of a limit: 240 frames a second passes and 241 does not, 3840x2160 passes
// and 3842x2160 does not. The sizes out of range, such as 62, 3842 and 2162, are even, so the
// evenness rule cannot be what refuses them. At 10 frames a second 0.04 s is 0.4 of a frame, which
// rounds to none. The names become test names, so they must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Table, CaptureSettingsProblem,
    ::testing::Values(
        SettingsCase{"Defaults", with("intro.mp4"), nullptr},
        SettingsCase{"MkvAndWebm", with("a/b.mkv", 24, 10.0, 1280, 720), nullptr},
        SettingsCase{"WebmUpperCase", with("CLIP.WEBM"), nullptr},
        SettingsCase{"SmallestAndLargest", with("x.mkv", 1, 1.0, 64, 48), nullptr},
        SettingsCase{"LargestFrame", with("x.mkv", 240, 0.5, 3840, 2160), nullptr},
        SettingsCase{"NoFileName", with(""), "file name"},
        SettingsCase{"UnknownExtension", with("intro.avi"), ".mp4, .mkv or .webm"},
        SettingsCase{"NoExtension", with("intro"), ".mp4, .mkv or .webm"},
        SettingsCase{"ExtensionOnly", with("dir/.mkv"), ".mp4, .mkv or .webm"},
        SettingsCase{"FpsZero", with("a.mp4", 0), "frame rate 0"},
        SettingsCase{"FpsNegative", with("a.mp4", -30), "frame rate -30"},
        SettingsCase{"FpsAboveLimit", with("a.mp4", 241), "1 to 240"},
        SettingsCase{"OddWidth", with("a.mp4", 60, {}, 641, 480), "641x480 must be even"},
        SettingsCase{"OddHeight", with("a.mp4", 60, {}, 640, 481), "must be even"},
        SettingsCase{"TenByTen", with("a.mp4", 60, {}, 10, 10), "below 64x48"},
        SettingsCase{"NarrowButTall", with("a.mp4", 60, {}, 62, 480), "below 64x48"},
        SettingsCase{"AboveLargest", with("a.mp4", 60, {}, 3842, 2160), "above 3840x2160"},
        SettingsCase{"TallerThanLargest", with("a.mp4", 60, {}, 1920, 2162), "above 3840x2160"},
        SettingsCase{"NegativeSeconds", with("a.mp4", 60, -1.0), "negative"},
        SettingsCase{"NotANumber", with("a.mp4", 60, std::nan("")), "not a number"},
        SettingsCase{"ZeroSeconds", with("a.mp4", 60, 0.0), "shorter than one frame"},
        SettingsCase{"BelowHalfAFrame", with("a.mp4", 10, 0.04), "shorter than one frame"},
        SettingsCase{"BeyondADay", with("a.mp4", 60, 86401.0), "above 86400"}),
    [](const auto& info) { return std::string(info.param.name); });

// Rounding, not truncation, is what the last row shows: 107.4 x 24 = 2577.6 gives 2578.
TEST(CaptureFrameCount, RoundsSecondsTimesFpsToTheNearestFrame) {
    EXPECT_EQ(captureFrameCount(10.0, 60), 600);
    EXPECT_EQ(captureFrameCount(1.0 / 3.0, 30), 10);
    EXPECT_EQ(captureFrameCount(0.05, 10), 1);  // half a frame rounds up
    EXPECT_EQ(captureFrameCount(107.4, 24), 2578);
}

// Frame 1 at 60 a second falls at 16.67 ms and gives 16, and frame 2 at 33.33 ms gives 33. Each
// time comes from the frame number itself; adding up rounded steps of 16 would reach only 960 ms
// at frame 60 instead of 1000.
TEST(FrameClock, FrameTimesAreWholeMillisecondsRoundedDown) {
    EXPECT_EQ(introTimeOfFrame(0, 60), 0u);
    EXPECT_EQ(introTimeOfFrame(1, 60), 16u);
    EXPECT_EQ(introTimeOfFrame(2, 60), 33u);
    EXPECT_EQ(introTimeOfFrame(60, 60), 1000u);
    EXPECT_EQ(introTimeOfFrame(1, 144), 6u);
    EXPECT_EQ(introTimeOfFrame(6444, 60), 107400u);
    EXPECT_EQ(introTimeOfFrame(24 * 86400, 24), 86400000u);  // a day of frames, no overflow
}

// Over a whole second the shares add up to the rate exactly, and no frame's share differs from
// rate / fps by a sample frame or more.
class SampleShares : public ::testing::TestWithParam<int> {};

// Three seconds are walked so that a remainder carried wrongly from one second into the next would
// show.
TEST_P(SampleShares, AddUpToTheRateEverySecond) {
    const int fps = GetParam();
    long long total = 0;
    for (long long n = 0; n < 3LL * fps; ++n) {
        const int share = sampleFramesOfFrame(n, fps, 44100);
        // Multiplying by fps keeps the comparison in whole numbers. At 24 frames a second the
        // ideal share is 1837.5; a share of 1837 gives 44088, which is 12 away from 44100 and
        // within the allowed 24.
        EXPECT_LE(std::abs(share * fps - 44100), fps) << "frame " << n;
        total += share;
        if ((n + 1) % fps == 0) {
            // The division is exact here because n + 1 is a multiple of fps: at 24 frames a
            // second, n = 47 gives 44100 x 48 / 24 = 88200.
            EXPECT_EQ(total, 44100 * (n + 1) / fps) << "after frame " << n;
        }
    }
    EXPECT_EQ(total, 3 * 44100);
}

// 24, 144 and 240 do not divide 44100, so their shares must vary from frame to frame; the other
// rates give the same whole share each time, such as 735 at 60.
INSTANTIATE_TEST_SUITE_P(FrameRates, SampleShares, ::testing::Values(1, 7, 24, 30, 50, 60, 144, 240));

}  // namespace
