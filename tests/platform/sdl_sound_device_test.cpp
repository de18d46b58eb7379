// The real sound device: SDL's audio callback plays the stream ring's fresh sound, captured
// through SDL's disk audio driver; the output opens once; and the device is missing exactly when
// SDL cannot open an output.
#include "platform/sound_output/sound_device.h"
#include "tests/platform/sdl_sound_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

using namespace platform;
using namespace soundtest;

namespace {

TEST_F(SdlSoundDeviceTest, TheCallbackPlaysTheFreshSoundFromTheCursorAroundTheEndAndThenSilence) {
    const SoundBufferHandle ring = openRing();
    ASSERT_NE(ring, 0u);
    writeFrames(ring, 0, ringFrames, 1);        // frames 1 to 8192 fill the ring
    ASSERT_TRUE(sound.setCurrentPosition(ring, ringBytes / 2));  // only 4097 to 8192 stay fresh
    writeFrames(ring, 0, ringFrames / 4, 8193);  // and 8193 to 10240 follow them across the end
    ASSERT_TRUE(sound.play(ring, DSBPLAY_LOOPING));
    ASSERT_TRUE(waitFor([&] { return sound.underRuns(ring) == 1; })) << "the fresh sound never ran out";
    std::uint32_t cursor = 0, write = 0;
    ASSERT_TRUE(sound.getCurrentPosition(ring, cursor, write));
    EXPECT_EQ(cursor, ringBytes / 4);  // waiting where the writing ended

    const std::vector<std::int16_t> played = closeAndReadCapture();
    std::size_t at = 0;
    while (at < played.size() && played[at] == 0) ++at;  // silence until the ring played
    for (std::int16_t frame = 4097; frame <= 10240; ++frame, at += 2) {
        ASSERT_LT(at + 1, played.size()) << "frame " << frame << " missing";
        ASSERT_EQ(played[at], frame);
        ASSERT_EQ(played[at + 1], -frame);
    }
    for (; at < played.size(); ++at) ASSERT_EQ(played[at], 0) << "sample " << at << " after the fresh sound";
}

TEST_F(SdlSoundDeviceTest, TheOutputOpensOnceAndStaysOpenWhenTheDeviceIsReleased) {
    // The disk driver creates its file when the output opens: a removed file stays away unless
    // the output is opened again.
    device = sound.createDevice();
    ASSERT_NE(device, 0u);
    ASSERT_TRUE(std::filesystem::exists(capture));
    std::filesystem::remove(capture);
    sound.release(device);
    device = 0;
    const SoundBufferHandle ring = openRing();  // the driver's Init after its presence check
    ASSERT_NE(ring, 0u);
    writeFrames(ring, 0, ringFrames, 1);
    ASSERT_TRUE(sound.play(ring, DSBPLAY_LOOPING));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(capture));
    // Another format opens it anew.
    ASSERT_TRUE(sound.setFormat(primary, {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0}));
    EXPECT_TRUE(std::filesystem::exists(capture));
}

TEST_F(SdlSoundDeviceTest, RangesAndFormatsOutsideTheRingAreRefused) {
    constexpr WaveFormat mono16 = {WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
    device = sound.createDevice();
    ASSERT_NE(device, 0u);
    primary = sound.createBuffer(device, {36, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr});
    ASSERT_TRUE(sound.setFormat(primary, stereo16));
    EXPECT_EQ(sound.createBuffer(device, {36, 0, ringBytes, 0, &mono16}), 0u);  // not the output's format
    const SoundBufferHandle ring = sound.createBuffer(device, {36, 0, ringBytes, 0, &stereo16});
    ASSERT_NE(ring, 0u);
    void* memory = nullptr;
    std::uint32_t locked = 0;
    EXPECT_FALSE(sound.lock(ring, ringBytes - 4, 8, memory, locked));  // across the end
    EXPECT_FALSE(sound.lock(ring, ringBytes, 4, memory, locked));
    EXPECT_FALSE(sound.setCurrentPosition(ring, ringBytes));
    ASSERT_TRUE(sound.lock(ring, ringBytes - 4, 4, memory, locked));
    EXPECT_FALSE(sound.lock(ring, 0, 4, memory, locked));  // one lock at a time
    EXPECT_TRUE(sound.unlock(ring, memory, locked));
    EXPECT_EQ(sound.createDevice(), 0u);  // one device at a time
}

struct MissingCase {
    const char* name;
    const char* driver;
    const char* card;  // ALSA_CARD, or nullptr
};

TEST(SdlSoundDeviceMissing, NoDeviceWhenNoOutputOpensAndNothingOnStderr) {
    const MissingCase cases[] = {
        {"ALSA without its card", "alsa", "NoSuchCard"},
        {"an audio driver SDL does not have", "nonesuch", nullptr},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        if (c.card) setenv("ALSA_CARD", c.card, 1);
        else unsetenv("ALSA_CARD");
        testing::internal::CaptureStderr();
        const SoundDeviceHandle device = soundDevice().createDevice();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(device, 0u);
        if (device) soundDevice().release(device);
    }
}

}  // namespace
