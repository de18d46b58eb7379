// Which settings a recording refuses before any work, and why; and the frame clock's arithmetic.
#include "capture/frame_clock.h"
#include "options/capture_settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The name ends up in the test's name, so it may hold only letters, digits and underscores and has
// to be unique within the table.
struct SettingsCase {
    const char* name;
    CaptureSettings settings;
    const char* reasonPart;  // nullptr: accepted
};

// GoogleTest finds this through the type's namespace; without it a failure would show the struct's
// raw bytes.
void PrintTo(const SettingsCase& settingsCase, std::ostream* out) { *out << settingsCase.name; }

// The defaults, 60 frames a second at 640x480 with no length, pass in the Defaults row, so a row
// that changes one value is refused for that value alone. The start time keeps the default of
// CaptureSettings.
CaptureSettings with(std::string file, FrameRate fps = 60, std::optional<double> seconds = {}, int width = 640,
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
    if (!GetParam().reasonPart) {
        EXPECT_EQ(problem, "");
        return;
    }
    // A part of the reason is enough, so the wording around it may change; the whole problem is
    // printed when the part is missing.
    EXPECT_NE(problem.find(GetParam().reasonPart), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line: " << problem;
}

// Limits are tried from both sides: 240 frames a second passes, while 241000/1001, which is
// 240.759, does not. 62x480 is even and tall enough, so only its width can be refused. A length
// must round to at least one frame: 0.04 s x 10 = 0.4 gives none, and 1 s at rate 1 gives exactly
// one.
INSTANTIATE_TEST_SUITE_P(
    Table, CaptureSettingsProblem,
    ::testing::Values(
        SettingsCase{"Defaults", with("intro.mp4"), nullptr},
        SettingsCase{"MkvAndWebm", with("a/b.mkv", 24, 10.0, 1280, 720), nullptr},
        SettingsCase{"WebmUpperCase", with("CLIP.WEBM"), nullptr},
        SettingsCase{"SmallestAndLargest", with("x.mkv", 1, 1.0, 64, 48), nullptr},
        SettingsCase{"LargestFrame", with("x.mkv", 240, 0.5, 3840, 2160), nullptr},
        SettingsCase{"Ntsc", with("x.mp4", {60000, 1001}, 0.5), nullptr},
        SettingsCase{"NtscAboveLimit", with("a.mp4", {241000, 1001}), "frame rate 240.759 is outside 1 to 240"},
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

TEST(CaptureFrameCount, RoundsSecondsTimesFpsToTheNearestFrame) {
    EXPECT_EQ(captureFrameCount(10.0, 60), 600);
    EXPECT_EQ(captureFrameCount(1.0 / 3.0, 30), 10);
    EXPECT_EQ(captureFrameCount(0.05, 10), 1);  // half a frame rounds up
    EXPECT_EQ(captureFrameCount(107.4, 24), 2578);
    EXPECT_EQ(captureFrameCount(1001.0, {60000, 1001}), 60000);
    EXPECT_EQ(captureFrameCount(10.0, {30000, 1001}), 300);  // 299.7
}

// The decimals stop at three and trailing zeros go: 24000/1001 = 23.97602... reads 23.976, and
// 30000/1001 = 29.97002... reads 29.97.
TEST(FrameRateText, IsTheWholeRateOrTheNtscDecimal) {
    EXPECT_EQ(frameRateText(60), "60");
    EXPECT_EQ(frameRateText({24000, 1001}), "23.976");
    EXPECT_EQ(frameRateText({30000, 1001}), "29.97");
    EXPECT_EQ(frameRateText({60000, 1001}), "59.94");
    EXPECT_EQ(frameRateText({120000, 1001}), "119.88");
}

TEST(FrameClock, FrameTimesAreWholeMillisecondsRoundedDown) {
    EXPECT_EQ(introTimeOfFrame(0, 60), 0u);
    EXPECT_EQ(introTimeOfFrame(1, 60), 16u);
    EXPECT_EQ(introTimeOfFrame(2, 60), 33u);
    EXPECT_EQ(introTimeOfFrame(60, 60), 1000u);
    // 1000 / 144 = 6.94, where rounding to the nearest would give 7.
    EXPECT_EQ(introTimeOfFrame(1, 144), 6u);
    EXPECT_EQ(introTimeOfFrame(6444, 60), 107400u);
    EXPECT_EQ(introTimeOfFrame(24 * 86400, 24), 86400000u);  // a day of frames, no overflow
    // NTSC: frame n at n x 1001 / 60 ms, exactly every 60,000 frames (1,001 s).
    const FrameRate ntsc{60000, 1001};
    EXPECT_EQ(introTimeOfFrame(1, ntsc), 16u);
    EXPECT_EQ(introTimeOfFrame(60, ntsc), 1001u);
    EXPECT_EQ(introTimeOfFrame(61, ntsc), 1017u);  // 1,017.68
    EXPECT_EQ(introTimeOfFrame(60000, ntsc), 1001000u);
    // 60,000 frames last 1,001 s, and 1,001 x 44,100 = 44,144,100 samples come before frame
    // 60,000. framesEndingBy goes the other way: with one sample fewer the last frame is not
    // complete and does not count.
    EXPECT_EQ(sampleFramesBefore(60000, ntsc, 44100), 44144100);
    EXPECT_EQ(framesEndingBy(44144100, ntsc, 44100), 60000);
    EXPECT_EQ(framesEndingBy(44144099, ntsc, 44100), 59999);
}

// Over the rate's whole period (num frames in den seconds: one second for a whole rate, 1,001 for
// an NTSC one) the shares add up to den x 44,100 exactly, and no frame's share differs from
// 44,100 / fps by a sample frame or more.
class SampleShares : public ::testing::TestWithParam<FrameRate> {};

// Three periods are run so that an error carried over the end of one would show in the next.
TEST_P(SampleShares, AddUpToTheRateEveryPeriod) {
    const FrameRate fps = GetParam();
    long long total = 0;
    for (long long n = 0; n < 3LL * fps.num; ++n) {
        const int share = sampleFramesOfFrame(n, fps, 44100);
        // At 60000/1001 the even share is 44,100 x 1001 / 60000 = 735.735, so a frame may hold 735
        // or 736 samples; at 60 it must be exactly 735.
        EXPECT_LT(std::abs(share - 44100.0 / fps.perSecond()), 1.0) << "frame " << n;
        total += share;
        // n counts from 0, so a period is full after frame num - 1: at 24 the first check falls on
        // n = 23 and wants 44,100.
        if ((n + 1) % fps.num == 0) {
            EXPECT_EQ(total, 44100LL * fps.den * ((n + 1) / fps.num)) << "after frame " << n;
        }
    }
    EXPECT_EQ(total, 3LL * 44100 * fps.den);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SampleShares,
                         ::testing::Values(FrameRate(1), FrameRate(7), FrameRate(24), FrameRate(30), FrameRate(50),
                                           FrameRate(60), FrameRate(144), FrameRate(240), FrameRate(24000, 1001),
                                           FrameRate(30000, 1001), FrameRate(60000, 1001)),
                         [](const auto& info) {
                             // A slash is not allowed in a test name, so the two parts of the rate
                             // are joined with an underscore, as in 60000_1001.
                             return std::to_string(info.param.num) + "_" + std::to_string(info.param.den);
                         });

}  // namespace
