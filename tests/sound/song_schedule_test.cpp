// The song kept to the intro clock: libmikmod on DsRawDriver and the sound-device double, the
// schedule updated every 5 ms of intro time while the double plays as a device would, fast,
// slow, stopped, idle at the start, or with the program's own passes stopped.
#include "sound/song_schedule.h"

#include "sound/ds_raw_driver.h"
#include "sound/sound_setup.h"
#include "tests/support/sound_device_double.h"
#include "tests/support/window_system_double.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include <mikmod.h>

namespace {

constexpr std::uint32_t stepMs = 5;
constexpr std::int64_t framesPerMs = 44;  // 44.1, rounded down for the bounds below
constexpr std::int64_t tolerance = 40 * 441 / 10;  // frames: the schedule's bound

struct Span {
    std::uint32_t from, to;  // ms of intro time
    bool contains(std::uint32_t t) const { return t >= from && t < to; }
};

struct ScheduleCase {
    const char* name;
    double deviceSpeed;  // the device's clock against the intro clock
    Span deviceStopped;  // the device takes no sound (a stopped process, a suspended or idle sink)
    Span passesStopped;  // no update (a stopped process, a hidden page); the device plays on
    std::uint32_t backBy;  // ms of intro time after both spans by which the offset is in bounds
};

const ScheduleCase cases[] = {
    {"a device in step", 1.0, {}, {}, 0},
    {"a device 2 % fast: the song waits now and then", 1.02, {}, {}, 0},
    {"a device 2 % slow: the song skips now and then", 0.98, {}, {}, 0},
    {"an idle sink that starts taking sound 1.6 s late", 1.0, {0, 1600}, {}, 2100},
    {"a sink suspended for 5 s", 1.0, {10000, 15000}, {}, 15500},
    {"the process stopped for 10 s", 1.0, {10000, 20000}, {10000, 20000}, 20500},
    {"a hidden page: no frames for 10 s, the device asks on", 1.0, {}, {10000, 20000}, 20500},
};

// Names the case in failures, rather than its bytes.
void PrintTo(const ScheduleCase& c, std::ostream* out) { *out << c.name; }

class SongScheduleTest : public testing::TestWithParam<ScheduleCase> {
protected:
    void SetUp() override {
        md_device = 0;
        ASSERT_EQ(Sound_Setup(44100, 1, 1, 1, 32, 32, 16), 1);
    }
    void TearDown() override { Sound_Shutdown(); }

    testsupport::SoundDeviceDouble sound;
    testsupport::WindowSystemDouble windows;
};

TEST_P(SongScheduleTest, TheOutputStaysWithinTheToleranceOfItsPlaceAndIsBackSoonAfterAGap) {
    const ScheduleCase& c = GetParam();
    SongSchedule song;
    song.start(0);
    double owed = 0;  // bytes the device is due to take, in part
    std::int64_t worst = 0, skippedWhileInBounds = 0;
    for (std::uint32_t t = stepMs; t <= 60000; t += stepMs) {
        if (!c.deviceStopped.contains(t)) {
            owed += c.deviceSpeed * 44100 * 4 * stepMs / 1000.0;
            const std::uint32_t bytes = std::uint32_t(owed) / 4 * 4;
            sound.play(bytes);
            owed -= bytes;
        }
        if (!c.passesStopped.contains(t)) {
            const std::int64_t before = DsRaw_PlayedFrames();
            song.update(t);
            // Nothing is skipped while the output is where it belongs.
            const std::int64_t offset = before - song.outputFrameAt(t);
            if (std::llabs(offset) <= tolerance / 2) skippedWhileInBounds += DsRaw_PlayedFrames() - before;
        }
        sound.played.clear();
        sound.log.clear();
        if (t < c.backBy || c.deviceStopped.contains(t) || c.passesStopped.contains(t)) continue;
        const std::int64_t offset = DsRaw_PlayedFrames() - song.outputFrameAt(t);
        worst = std::max<std::int64_t>(worst, std::llabs(offset));
    }
    // A step's sound and the drift while an offset settles come on top of the tolerance.
    EXPECT_LE(worst, tolerance + 10 * framesPerMs) << "frames off at most";
    EXPECT_EQ(skippedWhileInBounds, 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, SongScheduleTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<ScheduleCase>& info) { return std::to_string(info.index); });

}  // namespace
