// How the SDL sound output ends with the process: by exit() with the output running, and by
// haltSoundOutput before an immediate _exit. Each case runs in a child process of its own, since
// both are for good. Under AddressSanitizer a read of freed memory by SDL's audio thread is also
// caught here.
#include "platform/sound_output/sound_device.h"
#include "tests/platform/sdl_sound_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

using namespace platform;
using namespace soundtest;

namespace {

constexpr int exitCode = 3;
std::string exitCapture;

// Run last of all exit handlers but those registered after it: by then the output must be closed,
// so the disk driver's file no longer grows.
void failIfStillPlaying() {
    std::error_code error;
    const auto before = std::filesystem::file_size(exitCapture, error);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const auto after = std::filesystem::file_size(exitCapture, error);
    std::filesystem::remove(exitCapture, error);
    if (after != before) {
        std::fprintf(stderr, "still playing after exit: %ju -> %ju bytes\n", std::uintmax_t(before),
                     std::uintmax_t(after));
        _exit(4);
    }
}

std::string firstLineOf(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Whether SDL's audio thread sleeps on a futex: in the callback, waiting for the ring's lock.
bool audioThreadWaitsForALock() {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        if (firstLineOf(task.path() / "comm").rfind("SDLAudioP", 0) != 0) continue;
        if (firstLineOf(task.path() / "wchan").find("futex") != std::string::npos) return true;
    }
    return false;
}

class SdlSoundEndTest : public SdlSoundDeviceTest {
protected:
    static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // The ring full of sound, playing, and heard.
    SoundBufferHandle playing() {
        const SoundBufferHandle ring = openRing();
        if (!ring) return 0;
        writeFrames(ring, 0, ringFrames, 1);
        sound.play(ring, DSBPLAY_LOOPING);
        return waitFor([&] { return cursorOf(ring) != 0; }) ? ring : 0;
    }
    std::uint32_t cursorOf(SoundBufferHandle ring) {
        std::uint32_t cursor = 0, write = 0;
        sound.getCurrentPosition(ring, cursor, write);
        return cursor;
    }
    // Ends the child: 0 when the cursor stood still for 100 ms, the halted output reading nothing.
    [[noreturn]] void exitWhetherTheCursorStands(SoundBufferHandle ring) {
        const std::uint32_t halted = cursorOf(ring);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::uint32_t later = cursorOf(ring);
        std::filesystem::remove(capture);
        if (later != halted) std::fprintf(stderr, "the cursor moved on from %u to %u\n", halted, later);
        _exit(later == halted ? 0 : 5);
    }
};

TEST_F(SdlSoundEndTest, ExitClosesTheOutputBeforeTheProcessGoesOnWhetherItRunsOrIsPaused) {
    // A paused output is not called back, yet SDL's thread goes on writing silence: the exit's
    // wait for a callback must not take it for one held in a stalled server.
    const struct {
        const char* name;
        bool released;  // the device released, which pauses the output
    } cases[] = {{"running", false}, {"paused", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                exitCapture = capture;
                std::atexit(failIfStillPlaying);  // before the output opens, so it runs after its closing
                if (!playing()) _exit(6);
                if (c.released) sound.release(device);
                std::exit(exitCode);  // as Xlib's I/O error handler does, or main returning without shutdown
            },
            testing::ExitedWithCode(exitCode), "^$");
    }
}

TEST_F(SdlSoundEndTest, HaltingSilencesTheOutputForGoodAndCanBeRepeated) {
    EXPECT_EXIT(
        {
            const SoundBufferHandle ring = playing();
            if (!ring) _exit(6);
            haltSoundOutput();
            haltSoundOutput();
            writeFrames(ring, 0, ringFrames, 1);  // fresh sound is not played either
            exitWhetherTheCursorStands(ring);
        },
        testing::ExitedWithCode(0), "^$");
}

TEST_F(SdlSoundEndTest, HaltingReturnsWhileTheMainThreadHoldsTheRingLock) {
    EXPECT_EXIT(
        {
            const SoundBufferHandle ring = playing();
            if (!ring) _exit(6);
            void* memory = nullptr;
            std::uint32_t locked = 0;
            if (!sound.lock(ring, 0, 4, memory, locked)) _exit(7);
            if (!waitFor(audioThreadWaitsForALock)) _exit(8);
            alarm(5);  // a halt that waited for this thread would never return
            haltSoundOutput();
            alarm(0);
            sound.unlock(ring, memory, locked);
            exitWhetherTheCursorStands(ring);
        },
        testing::ExitedWithCode(0), "^$");
}

TEST_F(SdlSoundEndTest, HaltingWithNoDeviceOpenDoesNothingHarmful) {
    EXPECT_EXIT(
        {
            haltSoundOutput();
            haltSoundOutput();
            _exit(0);
        },
        testing::ExitedWithCode(0), "^$");
}

}  // namespace
