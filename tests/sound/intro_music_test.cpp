// The music as the intro's main loop runs it, on the window, clock and sound-device doubles.
#include "app/main_loop.h"

#include "app/render_window.h"
#include "platform/process/resources.h"
#include "sound/sound_setup.h"
#include "tests/sound/square_chords.h"
#include "tests/support/intro_run_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <mikmod.h>

using namespace platform;

namespace {

const std::vector<std::uint8_t> moduleBytes = musictest::squareChordsModule();
const ResourceEntry withModule[] = {{137, "RT_RCDATA", moduleBytes.data(), std::uint32_t(moduleBytes.size())}};
const ResourceEntry withoutModule[] = {{136, "RT_RCDATA", moduleBytes.data(), std::uint32_t(moduleBytes.size())}};
const ResourceTable moduleTable = {withModule, 1};
const ResourceTable silentTable = {withoutModule, 1};

constexpr int escapePass = 5;  // Escape goes down during this pass's sleep

class IntroMusicTest : public testsupport::IntroRun {
protected:
    void SetUp() override {
        IntroRun::SetUp();
        md_device = 0;  // as at the start of a run
        clock.passLimit = 100;
        clock.onSleep = [this](int pass) {
            // Each pass's update has taken its first step by its sleep; let the play cursor move on.
            updatesBySleep.push_back(int(sound.calls("reconnectLostOutput").size()));
            sound.setPlayCursor((sound.playCursor() + 3528) % 56448);
            if (pass == escapePass) post(WM_KEYDOWN, VK_ESCAPE);
        };
    }
    void TearDown() override {
        // A run without its module leaves the library initialised, as the process end would.
        Sound_Shutdown();
        useResourceTable(nullptr);
    }

    std::vector<int> updatesBySleep;
};

TEST_F(IntroMusicTest, EveryPassUpdatesFirstAndTheMusicEndsBeforeTheWindow) {
    useResourceTable(&moduleTable);
    windows.onSwap = [this] { EXPECT_TRUE(sound.streamPlaying); };
    EXPECT_EQ(runIntro(), 0);
    // One update per pass, made before the pass's sleep.
    EXPECT_EQ(updatesBySleep, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_GT(windows.swaps, 0);
    EXPECT_EQ(sound.log.back(), "release");
    EXPECT_FALSE(sound.deviceOpen);
    EXPECT_EQ(windows.log.back(), "unregisterClass");
}

TEST_F(IntroMusicTest, WithoutItsModuleTheIntroRunsSilentToEscapeAndSkipsTheMusicShutdown) {
    useResourceTable(&silentTable);
    EXPECT_EQ(runIntro(), 0);
    EXPECT_EQ(updatesBySleep, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_GT(windows.swaps, 0);
    EXPECT_TRUE(sound.deviceOpen);  // the library still holds it
    EXPECT_TRUE(sound.streamPlaying);
    EXPECT_TRUE(sound.calls("stop stream").empty());
    EXPECT_EQ(windows.log.back(), "unregisterClass");
}

// With --once the song fades out with the picture: what the device plays is silent from the frame
// it is due to reach as the intro clock reaches the first pass's end, and music a moment before.
// Without it the music plays on there.
TEST_F(IntroMusicTest, WithOnceTheMusicHasFadedToSilenceWhereTheIntroEnds) {
    const std::size_t silentFrom = 520 * 441 / 10;  // frames, from where the device stood at the start
    const auto loud = [](std::int16_t s) { return std::abs(s) > 1000; };
    for (const bool once : {true, false}) {
        SCOPED_TRACE(once ? "--once" : "without --once");
        useResourceTable(&moduleTable);
        // The song starts 520 ms before the end; from then on each pass is 20 ms, and the device
        // takes 20 ms of sound in it. Without --once, Escape ends the run where --once would.
        windows.onSwap = [this] {
            if (windows.swaps == 1) clock.ticks = 107000;
        };
        clock.onSleep = [this, once](int) {
            clock.ticks += 20;
            sound.play(3528);
            if (!once && clock.ticks == 107640) post(WM_KEYDOWN, VK_ESCAPE);
        };
        IntroSettings settings;
        settings.once = once;
        EXPECT_EQ(runIntro(settings), 0);
        ASSERT_GT(sound.played.size(), silentFrom * 4);
        std::vector<std::int16_t> samples(sound.played.size() / 2);
        std::memcpy(samples.data(), sound.played.data(), samples.size() * 2);
        const auto fadedFrom = samples.begin() + std::ptrdiff_t(silentFrom * 2);
        EXPECT_TRUE(std::any_of(samples.begin(), fadedFrom, loud));
        EXPECT_EQ(std::any_of(fadedFrom, samples.end(), loud), !once);
        if (once) {
            EXPECT_TRUE(std::all_of(fadedFrom, samples.end(), [](std::int16_t s) { return s == 0; }));
        }
        sound.played.clear();
        windows.swaps = 0;
        clock.ticks = 0;
    }
}

TEST_F(IntroMusicTest, NoSoundDeviceEndsWithTheReasonOnStderrAndCodeOneBeforeAnyFrame) {
    useResourceTable(&moduleTable);
    sound.refused = {"createDevice"};
    testing::internal::CaptureStderr();
    const int code = runIntro();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Could not initialize sound, reason: Sound device not detected\n"
                                                      "morvenhal: --mute plays the intro without sound\n");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(windows.swaps, 0);
    EXPECT_EQ(clock.sleeps, 0);
    EXPECT_EQ(std::count(windows.log.begin(), windows.log.end(), "destroyWindow"), 0);  // left to the process end
    EXPECT_TRUE(boxes.boxes.empty());
    closeRenderWindow();
}

}  // namespace
