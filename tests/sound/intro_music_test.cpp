// The music as the intro's main loop runs it, on the window, clock and sound-device doubles.
#include "app/main_loop.h"

#include "app/render_window.h"
#include "platform/process/resources.h"
#include "sound/sound_setup.h"
#include "tests/sound/square_chords.h"
#include "tests/support/intro_run_fixture.h"

#include <algorithm>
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
            // Each pass's update has read the play cursor by its sleep; let it move on.
            updatesBySleep.push_back(int(sound.calls("getCurrentPosition").size()));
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
