// The real sound device: SDL's audio callback plays the stream ring, captured through SDL's disk
// audio driver, and the device is missing exactly when SDL cannot open an output.
#include "platform/sound_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// Tag, channels, frames per second, bytes per second, bytes per frame, bits, extra bytes. The
// derived fields must agree: 2 channels * 2 bytes = 4, and 44100 * 4 = 176400.
constexpr WaveFormat stereo16 = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
constexpr std::uint32_t ringFrames = 2048;
// 8192 bytes, four device buffers of 2048, so the play cursor can stand at 0, 2048, 4096 or 6144.
constexpr std::uint32_t ringBytes = ringFrames * 4;
constexpr std::uint32_t deviceBufferBytes = 512 * 4;  // what SDL takes per callback

class SdlSoundDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time from writing to one capture
        // file.
        capture = (std::filesystem::temp_directory_path() /
                   ("morvenhal-ring-" + std::to_string(::getpid()) + ".raw")).string();
        // Both variables have to be in place before createDevice opens SDL's output.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    }
    void TearDown() override {
        // A device left open would make the next test's createDevice fail, because one may be open
        // at a time.
        if (device) sound.release(device);
        std::filesystem::remove(capture);
    }

    // Device, primary buffer at the format, output running, and a stream ring.
    SoundBufferHandle openRing(const WaveFormat& ringFormat = stereo16) {
        // Kept in the member at once, so that TearDown releases it even when a later step returns
        // 0.
        device = sound.createDevice();
        if (!device || !sound.setCooperativeLevel(device, 0x51, DSSCL_PRIORITY)) return 0;
        const SoundBufferHandle primary = sound.createBuffer(device, {36, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr});
        // The output's format has to be set before the ring is created, as a ring in another
        // format is refused.
        if (!primary || !sound.setFormat(primary, stereo16) || !sound.play(primary, DSBPLAY_LOOPING)) return 0;
        return sound.createBuffer(device, {36, 0, ringBytes, 0, &ringFormat});
    }

    // One device object serves the whole process, so what a test leaves open is still there for
    // the next.
    SoundDevice& sound = soundDevice();
    SoundDeviceHandle device = 0;
    std::string capture;
};

// Fills the ring with a ramp that numbers its frames, lets it go round, then compares the captured
// output sample by sample. A skipped, repeated or swapped sample breaks the ramp.
TEST_F(SdlSoundDeviceTest, TheCallbackPlaysTheRingFromItsCursorWrappingAtTheEnd) {
    const SoundBufferHandle ring = openRing();
    ASSERT_NE(ring, 0u);
    void* memory = nullptr;
    std::uint32_t locked = 0;
    ASSERT_TRUE(sound.lock(ring, 0, ringBytes, memory, locked));
    ASSERT_EQ(locked, ringBytes);
    auto* samples = static_cast<std::int16_t*>(memory);
    for (std::uint32_t frame = 0; frame < ringFrames; ++frame) {
        samples[2 * frame] = std::int16_t(frame + 1);  // never 0, so the start shows in the capture
        // The right side is the negated left, so exchanged channels would show.
        samples[2 * frame + 1] = std::int16_t(-std::int16_t(frame + 1));
    }
    ASSERT_TRUE(sound.unlock(ring, memory, locked));
    ASSERT_TRUE(sound.play(ring, DSBPLAY_LOOPING));

    // Play about three laps; the cursor moves in whole device buffers.
    std::uint32_t cursor = 0, write = 0, laps = 0, previous = 0;
    // A lap takes 2048 / 44100 s, about 46 ms, so the deadline matters only when playback stalls.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (laps < 3 && std::chrono::steady_clock::now() < deadline) {
        ASSERT_TRUE(sound.getCurrentPosition(ring, cursor, write));
        ASSERT_LT(cursor, ringBytes);
        ASSERT_EQ(cursor % deviceBufferBytes, 0u);
        // The cursor falls only when it wraps. Polling about every millisecond is far shorter than
        // a lap, so wraps are not normally missed.
        if (cursor < previous) ++laps;
        previous = cursor;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(laps, 3u);
    ASSERT_TRUE(sound.stop(ring));
    sound.release(device);  // closes the capture
    // Keeps TearDown from releasing the same device twice.
    device = 0;

    std::ifstream in(capture, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> played(bytes.size() / 2);
    std::memcpy(played.data(), bytes.data(), played.size() * 2);
    std::size_t start = 0;
    while (start < played.size() && played[start] == 0) ++start;  // silence until the ring played
    // Two laps of 2048 stereo frames are 8192 samples. Three were played, which leaves room for a
    // last lap that was cut short.
    ASSERT_GE(played.size(), start + 2 * 2 * ringFrames) << "less than two laps captured";
    for (std::size_t i = 0; i < 2 * 2 * ringFrames; ++i) {
        // Two samples make a frame, and frames repeat with the ring: sample 4096 is frame 2048,
        // which wraps to frame 0 and must be 1 again, with -1 after it.
        const std::uint32_t frame = std::uint32_t(i / 2) % ringFrames;
        const std::int16_t expected = std::int16_t(i % 2 ? -std::int16_t(frame + 1) : frame + 1);
        ASSERT_EQ(played[start + i], expected) << "sample " << i;
    }
}

// A lock hands back a single stretch of memory, so a range that wraps cannot be expressed and a
// writer has to split it at the ring's end.
TEST_F(SdlSoundDeviceTest, RangesAndFormatsOutsideTheRingAreRefused) {
    constexpr WaveFormat mono16 = {WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
    device = sound.createDevice();
    ASSERT_NE(device, 0u);
    const SoundBufferHandle primary = sound.createBuffer(device, {36, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr});
    ASSERT_TRUE(sound.setFormat(primary, stereo16));
    EXPECT_EQ(sound.createBuffer(device, {36, 0, ringBytes, 0, &mono16}), 0u);  // not the output's format
    const SoundBufferHandle ring = sound.createBuffer(device, {36, 0, ringBytes, 0, &stereo16});
    ASSERT_NE(ring, 0u);
    void* memory = nullptr;
    std::uint32_t locked = 0;
    EXPECT_FALSE(sound.lock(ring, ringBytes - 4, 8, memory, locked));  // across the end
    // Valid offsets end at 8191; the size itself is already outside.
    EXPECT_FALSE(sound.lock(ring, ringBytes, 4, memory, locked));
    EXPECT_FALSE(sound.setCurrentPosition(ring, ringBytes));
    // The last frame ends exactly at the ring's end and is allowed, the counterpart to the refused
    // 8 bytes from the same offset.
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

// Each attempt must read the environment afresh, since both rows use the same device object and
// differ in their variables alone.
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
        // Captures the process's stderr descriptor, so messages printed by SDL or ALSA themselves
        // count as well.
        testing::internal::CaptureStderr();
        const SoundDeviceHandle device = soundDevice().createDevice();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(device, 0u);
        // If a device opened after all, it is given back so that the failure does not spread to
        // the next row.
        if (device) soundDevice().release(device);
    }
}

}  // namespace
