#include "app/main_loop.h"

#include "app/render_window.h"
#include "platform/process/resources.h"
#include "tests/support/intro_run_fixture.h"

#include "sound/intro_sound.h"

#include <GL/gl.h>
#include <gtest/gtest-spi.h>
#include <mikmod.h>

#include <functional>
#include <map>
#include <vector>

using namespace platform;
using testsupport::TestClock;

namespace {

// A swapped frame: the pass that drew it and the intro time it showed.
struct Frame {
    int pass;
    std::uint32_t introTime;
    bool operator==(const Frame& other) const { return pass == other.pass && introTime == other.introTime; }
};

std::ostream& operator<<(std::ostream& out, const Frame& frame) {
    return out << "{pass " << frame.pass << ", " << frame.introTime << "}";
}

// Runs the intro with a scripted clock and message queue. Each pass starts with its sleep;
// the script for that pass runs then, before the pass looks at the queue.
class MainLoop : public testsupport::IntroRun {
protected:
    void SetUp() override {
        IntroRun::SetUp();
        clock.onSleep = [this](int pass) {
            auto step = script.find(pass);
            if (step != script.end()) step->second();
        };
        windows.onSwap = [this] { frames.push_back({clock.sleeps, drawnTime}); };
    }

    // The intro as it runs, with the time of each frame it draws noted.
    int run(const IntroSettings& settings = {}) {
        return runIntro(settings, [this](std::uint32_t time) {
            drawnTime = time;
            drawIntroFrame(time);
            drawnBrightness = brightness();
        });
    }

    // The sum of the frame's colour bytes as it stands in the GL.
    static double brightness() {
        std::vector<unsigned char> pixels(640 * 480 * 4);
        glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        double sum = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) sum += i % 4 == 3 ? 0 : pixels[i];
        return sum;
    }

    std::map<int, std::function<void()>> script;
    std::vector<Frame> frames;
    std::uint32_t drawnTime = 0;  // ms
    double drawnBrightness = 0;   // of the frame as drawIntroFrame left it
};

TEST_F(MainLoop, APassWithAMessageDrawsNothingAndEscapeEndsWithoutDrawing) {
    clock.ticks = 1000;
    script[1] = [&] { post(WM_KEYDOWN, 'A'); };
    script[2] = [&] { clock.ticks = 1100; };
    script[3] = [&] { post(WM_KEYDOWN, VK_ESCAPE); };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(clock.sleeps, 4);  // the fourth pass finds the queue empty and Escape held
    EXPECT_EQ(frames, (std::vector<Frame>{{0, 0}, {2, 50}}));  // the first before any pass
    EXPECT_TRUE(keyDown['A']);
    EXPECT_EQ(windows.log.back(), "unregisterClass");  // the window was torn down
}

TEST_F(MainLoop, CloseEndsOnThePassThatTakesTheQuitWithCodeZero) {
    script[1] = [&] { post(WM_CLOSE); };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(clock.sleeps, 2);
    EXPECT_EQ(frames, (std::vector<Frame>{{0, 0}}));  // only the first, before any pass
    EXPECT_EQ(windows.log.back(), "unregisterClass");
}

TEST_F(MainLoop, QuitEndsWithItsExitCode) {
    script[2] = [&] { windows.queue.push_back({0, WM_QUIT, 3, 0}); };
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(frames.size(), 2u);
}

TEST_F(MainLoop, TwoFramesAtOneTickStillMoveTheClock) {
    clock.ticks = 5000;
    script[1] = [&] { clock.ticks = 6000; };
    script[4] = [&] { post(WM_KEYDOWN, VK_ESCAPE); };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(frames, (std::vector<Frame>{{0, 0}, {1, 500}, {2, 750}, {3, 875}}));
}

// The clock goes on at every pass without a message, drawn or not: restored, the picture shows
// where it has got to.
TEST_F(MainLoop, MinimisedTheClockGoesOnAndRestoredThePictureIsWhereItHasGot) {
    script[1] = [&] { clock.ticks = 100; };
    script[2] = [&] { post(WM_ACTIVATE, makeLong(WA_INACTIVE, 1)); };
    script[3] = [&] { clock.ticks = 100000; };
    script[4] = [&] { post(WM_KEYDOWN, VK_ESCAPE); };  // held while minimised: no effect
    script[8] = [&] { post(WM_KEYUP, VK_ESCAPE); };
    script[9] = [&] { post(WM_ACTIVATE, makeLong(WA_ACTIVE, 0)); };
    script[11] = [&] { post(WM_KEYDOWN, VK_ESCAPE); };
    EXPECT_EQ(run(), 0);
    // Passes 3, 5, 6 and 7 move it towards 100,000 unseen: 50,025, 75,012, 87,506, 93,753.
    EXPECT_EQ(frames, (std::vector<Frame>{{0, 0}, {1, 50}, {10, 96876}}));
    EXPECT_EQ(clock.sleeps, 12);
}

// Down and up within one pump pass: the loop sees the key up again, and the press still counts.
TEST_F(MainLoop, AnEscapeTapEndsTheIntro) {
    script[2] = [&] {
        post(WM_KEYDOWN, VK_ESCAPE, 1);
        post(WM_KEYUP, VK_ESCAPE);
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(clock.sleeps, 4);  // down, up, then the first pass without a message
    EXPECT_EQ(frames, (std::vector<Frame>{{0, 0}, {1, 0}}));
}

// The first frame goes up as soon as the window is open, before any pass and before the music:
// the module starts after it (and the warm-up of what it did not draw).
TEST_F(MainLoop, TheFirstFrameGoesUpBeforeAnyPassAndBeforeTheMusic) {
    platform::useResourceTable(&platform::introResources);  // the module
    std::vector<bool> playing;
    windows.onSwap = [&] {
        playing.push_back(Player_Active());
        frames.push_back({clock.sleeps, drawnTime});
    };
    script[2] = [&] { post(WM_KEYDOWN, VK_ESCAPE); };
    EXPECT_EQ(run(), 0);
    platform::useResourceTable(nullptr);
    EXPECT_EQ(frames, (std::vector<Frame>{{0, 0}, {1, 0}}));
    EXPECT_EQ(playing, (std::vector<bool>{false, true}));
}

// The song's first pass ends at 107,520 ms; over its last second the picture fades out (the
// music with it, in the driver's mix: tests/sound/intro_music_test.cpp).
TEST_F(MainLoop, OnceEndsByItselfAtTheEndOfTheFirstPassFadingOut) {
    struct Seen {
        std::uint32_t time;
        double darkening;  // the frame swapped against the frame drawn
    };
    std::vector<Seen> seen;
    windows.onSwap = [&] {
        seen.push_back({drawnTime, brightness() / drawnBrightness});
        frames.push_back({clock.sleeps, drawnTime});
    };
    // The clock moves halfway to the time elapsed each frame: 0 before any pass, then 105,000,
    // 106,520, 107,020.
    script[1] = [&] { clock.ticks = 210000; };
    script[2] = [&] { clock.ticks = 108040; };
    script[3] = [&] { clock.ticks = 107520; };
    script[4] = [&] { clock.ticks = 108020; };  // 107,520: the end
    IntroSettings settings;
    settings.once = true;
    EXPECT_EQ(run(settings), 0);
    EXPECT_EQ(clock.sleeps, 4);
    ASSERT_EQ(seen.size(), 4u);
    const double levels[] = {1.0, 1.0, 1.0, 0.5};
    const std::uint32_t times[] = {0, 105000, 106520, 107020};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(seen[i].time);
        EXPECT_EQ(seen[i].time, times[i]);
        EXPECT_NEAR(seen[i].darkening, levels[i], 0.01);
    }
}

TEST_F(MainLoop, WithoutOnceTheIntroPlaysOnPastTheFirstPassUnfaded) {
    script[1] = [&] { clock.ticks = 215040; };  // 107,520
    script[2] = [&] { clock.ticks = 400000; };
    script[3] = [&] { post(WM_KEYDOWN, VK_ESCAPE); };
    windows.onSwap = [&] {
        EXPECT_EQ(brightness(), drawnBrightness);
        frames.push_back({clock.sleeps, drawnTime});
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(frames, (std::vector<Frame>{{0, 0}, {1, 107520}, {2, 253760}}));
}

TEST_F(MainLoop, MuteRunsThePictureOnTheIntroClockWithNoSoundDevice) {
    script[1] = [&] { clock.ticks = 1000; };
    script[3] = [&] { post(WM_KEYDOWN, VK_ESCAPE); };
    IntroSettings settings;
    settings.mute = true;
    EXPECT_EQ(run(settings), 0);
    EXPECT_EQ(frames, (std::vector<Frame>{{0, 0}, {1, 500}, {2, 750}}));
    EXPECT_TRUE(sound.log.empty());
}

TEST_F(MainLoop, SoundThatCannotStartSaysSoAndPointsToMute) {
    sound.refused = {"createDevice"};
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.substr(0, said.find(':') + 1), "Could not initialize sound, reason:");
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2);
    EXPECT_NE(said.find("\nmorvenhal: --mute plays the intro without sound\n"), std::string::npos);
    EXPECT_TRUE(frames.empty());
}

TEST_F(MainLoop, TheClockWrapsWithTheTickCount) {
    clock.ticks = 0xFFFFFF00u;
    script[1] = [&] { clock.ticks = 0x00000100u; };
    script[2] = [&] { post(WM_KEYDOWN, VK_ESCAPE); };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(frames, (std::vector<Frame>{{0, 0}, {1, 0x100}}));
}

TEST_F(MainLoop, AFailedWindowEndsWithCodeZeroBeforeAnyPass) {
    windows.refused = {"createContext"};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(clock.sleeps, 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Can't Create A GL Rendering Context.");
}

// The clock's pass limit is the guard of every main-loop test: a run that never sees Escape
// must end at the limit with a failure, not at the test's timeout.
TEST_F(MainLoop, ARunThatNeverSeesEscapeIsEndedByThePassLimitWithAFailure) {
    clock.passLimit = 50;
    int code = -1;
    EXPECT_NONFATAL_FAILURE(code = run(), "the loop did not end within 50 passes");
    EXPECT_EQ(code, TestClock::runawayExitCode);  // it left through the posted quit
    EXPECT_EQ(clock.sleeps, 51);
    EXPECT_EQ(frames.size(), 51u);  // the first and one a pass: drawing goes on up to the limit, not past it
    EXPECT_EQ(windows.log.back(), "unregisterClass");  // and the window was torn down
}

TEST_F(MainLoop, ALoopThatIgnoresTheQuitIsStoppedByAThrowFromTheSleep) {
    clock.passLimit = 20;
    int passes = 0;
    auto loopThatNeverEnds = [&] {
        for (;;) {
            platform::clock().sleep(1);
            ++passes;
        }
    };
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(loopThatNeverEnds(), testsupport::RunawayLoop), "within 20 passes");
    EXPECT_EQ(passes, 20 + TestClock::passesAfterQuit);
    EXPECT_EQ(windows.queue.back().message, std::uint32_t(WM_QUIT));
}

}  // namespace
