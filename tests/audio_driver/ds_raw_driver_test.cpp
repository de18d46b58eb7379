/*
 * Runs the driver's entry points against doubles of the sound device and the window system, and
 * judges them by the calls the device double logs and by the bytes left in its ring. Each test
 * sets the mixer's settings first, since Init takes the stream's format and size from them;
 * PlayStart then fills half the ring, and each Update may add one fragment behind a play cursor
 * that the test moves by hand. The driver and the mixer keep their state in globals, so every run
 * has to be stopped and exited before the next one.
 */
#include "audio_driver/ds_raw_driver.h"

#include "tests/support/sound_device_double.h"
#include "tests/support/window_system_double.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace platform;
using testsupport::SoundDeviceDouble;
using testsupport::WindowSystemDouble;

namespace {

constexpr std::uint16_t stereo16 = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_STEREO | DMODE_16BITS | DMODE_INTERP;
// Without DMODE_STEREO and DMODE_16BITS the mixer gives one channel of 8-bit samples; the size
// table adds one flag or the other to this value.
constexpr std::uint16_t mono8 = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX;
constexpr WindowHandle givenWindow = 0x77;
constexpr std::uint8_t untouched = 0xA5;  // what the double's ring holds before anyone writes

// Builds the text under which the double logs a lock, so lockOf(28224, 3528) is "lock 28224 3528".
// The same text put into `refused` makes exactly that lock fail.
std::string lockOf(std::uint32_t offset, std::uint32_t bytes) {
    return "lock " + std::to_string(offset) + " " + std::to_string(bytes);
}

// The driver with the intro's settings on a sound-device double; the driver's entries are called
// as the library would call them.
class DsRawDriverTest : public testing::Test {
protected:
    void SetUp() override { configure(44100, stereo16, 16); }
    // Also runs after tests that have already called PlayStop and Exit themselves, so both entries
    // have to bear being called a second time.
    void TearDown() override {
        if (started) DsRaw_PlayStop();
        DsRaw_Exit();
    }

    // Has to come before Init, which is where the settings turn into a format and a buffer size.
    // All four values outlive a test, so SetUp writes them again for each one.
    void configure(std::uint16_t mixFreq, std::uint16_t mode, std::int32_t fragments) {
        md_mixfreq = mixFreq;
        md_mode = mode;
        DsRaw_SetBufferFragments(fragments);
        DsRaw_SetWindow(givenWindow);
    }

    // Init and PlayStart; afterwards the log and the ring start afresh, so a test sees only its own
    // writes.
    void start() {
        ASSERT_EQ(DsRaw_Init(), 0);
        ASSERT_EQ(DsRaw_PlayStart(), 0);
        // Set once both calls have succeeded, so that TearDown does not stop a mixer that was not
        // started.
        started = true;
        forget();
    }
    void forget() {
        sound.log.clear();
        std::fill(sound.ring.begin(), sound.ring.end(), untouched);
    }

    // Offsets [from, to) of the ring that the mixer overwrote (it mixes silence: no voices play).
    bool written(std::uint32_t from, std::uint32_t to) const {
        // Holds for 16-bit output, where mixed silence is 0, and tells it from the fill value
        // 0xA5. An empty range counts as written.
        return std::all_of(sound.ring.begin() + from, sound.ring.begin() + to, [](std::uint8_t b) { return b == 0; });
    }

    // As members of the fixture the doubles still exist while TearDown runs, so the driver's last
    // calls have something to reach.
    SoundDeviceDouble sound;
    WindowSystemDouble windows;
    bool started = false;  // the mixer runs until PlayStop
};

// The settings of one run, then the format and sizes that must come out of them.
struct SizeCase {
    const char* name;
    std::uint16_t mixFreq;
    std::uint16_t mode;
    std::int32_t fragments;
    std::uint16_t channels, bits, blockAlign;
    std::uint32_t bytesPerSecond, fragmentBytes, bufferBytes, halfBufferBytes;
};

// A fragment is a fiftieth of a second: 176400 / 50 = 3528 bytes. The buffer is that times the
// fragment count, 16 * 3528 = 56448, with 0 standing for the default of 42. Half the buffer is
// rounded down to a whole frame: 15 * 882 = 13230 halves to 6615, which would split a 2-byte
// frame, so the write position starts at 6614.
const SizeCase sizeCases[] = {
    {"intro 44100 stereo 16-bit, 16 fragments", 44100, stereo16, 16, 2, 16, 4, 176400, 3528, 56448, 28224},
    {"default 42 fragments", 44100, stereo16, 0, 2, 16, 4, 176400, 3528, 148176, 74088},
    {"22500 mono 8-bit", 22500, mono8, 16, 1, 8, 1, 22500, 450, 7200, 3600},
    {"22050 stereo 8-bit, 4 fragments", 22050, mono8 | DMODE_STEREO, 4, 2, 8, 2, 44100, 882, 3528, 1764},
    {"22050 mono 16-bit, 15 fragments: the half ends on a frame", 22050, mono8 | DMODE_16BITS, 15, 1, 16, 2, 44100,
     882, 13230, 6614},
};

TEST_F(DsRawDriverTest, SizesFormatPrefillAndFirstChaseWriteFollowTheSettings) {
    for (const SizeCase& c : sizeCases) {
        SCOPED_TRACE(c.name);
        configure(c.mixFreq, c.mode, c.fragments);
        ASSERT_EQ(DsRaw_Init(), 0);
        EXPECT_EQ(sound.outputFormat.formatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(sound.outputFormat.channels, c.channels);
        EXPECT_EQ(sound.outputFormat.samplesPerSec, c.mixFreq);
        EXPECT_EQ(sound.outputFormat.bitsPerSample, c.bits);
        EXPECT_EQ(sound.outputFormat.blockAlign, c.blockAlign);
        EXPECT_EQ(sound.outputFormat.avgBytesPerSec, c.bytesPerSecond);
        EXPECT_EQ(sound.outputFormat.extraBytes, 0);
        const WaveFormat& stream = sound.streamFormat;  // the ring holds the output's format
        EXPECT_EQ(stream.channels, c.channels);
        EXPECT_EQ(stream.samplesPerSec, c.mixFreq);
        EXPECT_EQ(stream.bitsPerSample, c.bits);
        EXPECT_EQ(stream.blockAlign, c.blockAlign);
        EXPECT_EQ(stream.avgBytesPerSec, c.bytesPerSecond);
        EXPECT_EQ(sound.streamDescription.size, 36u);
        EXPECT_EQ(sound.streamDescription.bufferBytes, c.bufferBytes);
        // Cleared to the format's silence before anything plays.
        const std::uint8_t silence = c.bits == 8 ? 0x80 : 0;
        // 8-bit PCM is unsigned and rests at its midpoint 0x80, while 16-bit PCM is signed and
        // rests at 0. Zeros in an 8-bit ring would be full negative swing.
        EXPECT_TRUE(std::all_of(sound.ring.begin(), sound.ring.end(), [&](std::uint8_t b) { return b == silence; }));
        EXPECT_FALSE(sound.streamPlaying);

        sound.log.clear();
        ASSERT_EQ(DsRaw_PlayStart(), 0);
        // Comparing the whole log fixes the order too: the first half is filled and unlocked
        // before the stream starts, and nothing else is called.
        EXPECT_EQ(sound.log, (std::vector<std::string>{lockOf(0, c.halfBufferBytes),
                                                       "unlock 0 " + std::to_string(c.halfBufferBytes),
                                                       "play stream"}));
        EXPECT_TRUE(sound.streamPlaying);

        sound.log.clear();
        // The lead shrinks to just under half a buffer, 28224 - 4 = 28220 bytes in the first row,
        // so exactly one fragment is due. It lands where the prefill ended.
        sound.playCursor = c.blockAlign;  // one frame played
        DsRaw_Update();
        EXPECT_EQ(sound.calls("lock"), (std::vector<std::string>{lockOf(c.halfBufferBytes, c.fragmentBytes)}));
        // This test does not go through start(), so `started` stays false and each row has to stop
        // its own mixer.
        DsRaw_PlayStop();
        DsRaw_Exit();
    }
}

// One row: the play cursor given to each Update in turn, after the prefill, and every write made.
struct ChaseCase {
    const char* name;
    std::int32_t fragments;
    std::vector<std::uint32_t> cursors;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> writes;  // offset, bytes
};

// A cursor that stands still over several Updates, which shows how far the driver writes ahead
// before it stops.
std::vector<std::uint32_t> repeated(std::uint32_t cursor, int times) { return std::vector<std::uint32_t>(times, cursor); }

// Consecutive writes without wrapping: eight from 28224 end at 28224 + 8 * 3528 = 56448, the end
// of the 16-fragment buffer, so a row adds what follows as a new run from 0.
std::vector<std::pair<std::uint32_t, std::uint32_t>> fragmentsFrom(std::uint32_t offset, int count,
                                                                   std::uint32_t bytes = 3528) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> writes;
    for (int i = 0; i < count; ++i) writes.emplace_back(offset + i * bytes, bytes);
    return writes;
}

// Joins cursor lists as well as write lists inside the table. The left side is taken by value, so
// the copy can grow and be returned.
template <typename T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// 16 fragments: buffer 56,448, half 28,224, fragment 3,528; writePos starts at 28,224.
// 15 fragments: buffer 52,920, half 26,460; the eighth write would cross the end.
const ChaseCase chaseCases[] = {
    {"write position exactly half a buffer ahead: nothing", 16, {0}, {}},
    {"one frame played: the first write at 28224", 16, {4}, {{28224, 3528}}},
    {"write position equal to the play cursor: a fragment", 16, {28224}, {{28224, 3528}}},
    {"one fragment per update, until half a buffer ahead", 16, repeated(28224, 9), fragmentsFrom(28224, 8)},
    {"the write that ends at the buffer's end wraps to 0", 16, repeated(28224, 9) + std::vector<std::uint32_t>{28228},
     fragmentsFrom(28224, 8) + fragmentsFrom(0, 1)},
    {"play cursor less than half a buffer past the write position: nothing", 16, {56444}, {}},
    {"play cursor more than half a buffer past the write position: writing resumes there", 16,
     repeated(28224, 8) + std::vector<std::uint32_t>{20000, 30000}, fragmentsFrom(28224, 8) + fragmentsFrom(0, 1)},
    {"odd fragment count: the write across the end is cut there, then 0", 15,
     repeated(26460, 8) + std::vector<std::uint32_t>{26464},
     fragmentsFrom(26460, 7) + fragmentsFrom(51156, 1, 1764) + fragmentsFrom(0, 1)},
};

// An Update writes when the write position, counted around the ring, is less than half a buffer
// ahead of the play cursor. With the write position at 0 and the cursor at 20000 the lead is 56448
// - 20000 = 36448, more than 28224, so nothing happens; at 30000 it is 26448 and a fragment goes
// to 0. With 15 fragments the eighth write starts at 51156 and has 52920 - 51156 = 1764 bytes left
// before the end.
TEST_F(DsRawDriverTest, UpdateChasesThePlayCursorOneFragmentAtATime) {
    for (const ChaseCase& c : chaseCases) {
        SCOPED_TRACE(c.name);
        configure(44100, stereo16, c.fragments);
        start();
        for (std::uint32_t cursor : c.cursors) {
            sound.playCursor = cursor;
            DsRaw_Update();
        }
        std::vector<std::string> expected;
        for (auto [offset, bytes] : c.writes) expected.push_back(lockOf(offset, bytes));
        // Rows without writes compare against an empty list, so even an attempted lock fails them.
        EXPECT_EQ(sound.calls("lock"), expected);
        EXPECT_EQ(sound.calls("unlock").size(), expected.size());
        // The mixer wrote into the locked ring itself, exactly there.
        std::vector<bool> mixed(sound.ring.size());
        for (auto [offset, bytes] : c.writes) {
            EXPECT_TRUE(written(offset, offset + bytes)) << offset;
            std::fill(mixed.begin() + offset, mixed.begin() + offset + bytes, true);
        }
        // Every byte outside the expected ranges must still hold the fill value. The ASSERT stops
        // at the first stray byte, where an EXPECT could report thousands.
        for (std::size_t i = 0; i < mixed.size(); ++i)
            ASSERT_TRUE(mixed[i] || sound.ring[i] == untouched) << "byte " << i << " written";
        // The next row may need another buffer size, which takes a fresh Init.
        DsRaw_PlayStop();
        DsRaw_Exit();
    }
}

// A failed step must not move the write position, or a stretch of the ring would keep old sound.
TEST_F(DsRawDriverTest, UpdateDoesNothingWithoutAPlayCursorAndRetriesARefusedLockInPlace) {
    start();
    // Equal to the write position after the prefill, so a fragment is due in every Update below
    // and a missing lock can only come from the refusal.
    sound.playCursor = 28224;
    sound.refused = {"getCurrentPosition"};
    DsRaw_Update();
    EXPECT_TRUE(sound.calls("lock").empty());

    // Replaces the earlier refusal, so the cursor can be read again and the lock itself fails.
    sound.refused = {lockOf(28224, 3528)};
    DsRaw_Update();
    sound.refused.clear();
    DsRaw_Update();
    // The log is not cleared between the two Updates. The refused lock counts as a call, the
    // second asks for the same range, and only the granted one is unlocked.
    EXPECT_EQ(sound.calls("lock"), (std::vector<std::string>{lockOf(28224, 3528), lockOf(28224, 3528)}));
    EXPECT_EQ(sound.calls("unlock"), (std::vector<std::string>{"unlock 28224 3528"}));
}

TEST_F(DsRawDriverTest, PlayStopSilencesAndRewindsThenPlayStartPrefillsAndRestarts) {
    start();
    // Away from 0, so that the rewind checked below is a real change.
    sound.playCursor = 30000;
    DsRaw_Update();
    forget();

    DsRaw_PlayStop();
    // The whole ring is overwritten before the stream stops, and the cursor goes back to 0, where
    // the next prefill begins.
    EXPECT_EQ(sound.log,
              (std::vector<std::string>{"lock 0 56448", "unlock 0 56448", "setCurrentPosition 0", "stop stream"}));
    EXPECT_TRUE(written(0, 56448));
    EXPECT_FALSE(sound.streamPlaying);
    EXPECT_EQ(sound.playCursor, 0u);

    forget();
    ASSERT_EQ(DsRaw_PlayStart(), 0);
    EXPECT_EQ(sound.log, (std::vector<std::string>{"lock 0 28224", "unlock 0 28224", "play stream"}));
    EXPECT_TRUE(written(0, 28224));
    // The first byte past the prefill: PlayStart fills half the ring and no more.
    EXPECT_EQ(sound.ring[28224], untouched);
    EXPECT_TRUE(sound.streamPlaying);
    // One frame played makes a fragment due again, and its offset shows that the chase restarts
    // from the half.
    sound.playCursor = 4;
    DsRaw_Update();
    EXPECT_EQ(sound.calls("lock").back(), lockOf(28224, 3528));
}

struct SetterCase {
    std::int32_t fragments;
    WindowHandle window;
    std::uint32_t bufferBytes;
    WindowHandle cooperativeWindow;
};

// A fragment count of zero or less falls back to 42, giving 42 * 3528 = 148176 bytes. A window of
// 0 means that the foreground window is asked for at Init.
TEST_F(DsRawDriverTest, SettersGiveTheBufferLengthAndTheWindowOrTheForegroundOne) {
    const SetterCase cases[] = {
        {16, givenWindow, 16 * 3528, givenWindow},
        {0, givenWindow, 42 * 3528, givenWindow},
        {-3, givenWindow, 42 * 3528, givenWindow},
        {1, 0, 3528, WindowSystemDouble::window},  // none set: the foreground window
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fragments << " fragments, window " << c.window);
        DsRaw_SetBufferFragments(c.fragments);
        DsRaw_SetWindow(c.window);
        ASSERT_EQ(DsRaw_Init(), 0);
        EXPECT_EQ(sound.streamDescription.bufferBytes, c.bufferBytes);
        EXPECT_EQ(sound.cooperativeWindow, c.cooperativeWindow);
        EXPECT_EQ(sound.cooperativeLevel, DSSCL_PRIORITY);
        DsRaw_Exit();
    }
}

// The second request differs in its flags alone; the buffer keeps its size and is cleared in the
// same way.
TEST_F(DsRawDriverTest, AStreamBufferRefusedWithItsFlagsIsAskedForAgainWithNone) {
    sound.refused = {"createStreamBuffer 98568"};
    ASSERT_EQ(DsRaw_Init(), 0);
    EXPECT_EQ(sound.calls("createStreamBuffer"),
              (std::vector<std::string>{"createStreamBuffer 98568", "createStreamBuffer 0"}));
    EXPECT_EQ(sound.streamDescription.bufferBytes, 56448u);
    EXPECT_EQ(sound.log.back(), "unlock 0 56448");  // cleared as ever
}

// Each step is refused in turn, which leaves Init at a different depth every time; one Exit has to
// undo whatever had been reached.
TEST_F(DsRawDriverTest, InitFailingAtAnyDeviceStepFailsAndTheFollowingExitReleasesTheDevice) {
    const char* steps[] = {"createDevice", "setCooperativeLevel", "createPrimaryBuffer", "setFormat",
                           "play primary", "createStreamBuffer", "lock 0 56448"};
    for (const char* refusedStep : steps) {
        SCOPED_TRACE(refusedStep);
        sound.refused = {refusedStep};
        // Log and error code are reset for each step, since an earlier step's release or error
        // would otherwise satisfy the checks.
        sound.log.clear();
        MikMod_errno = 0;
        EXPECT_NE(DsRaw_Init(), 0);
        EXPECT_EQ(MikMod_errno, MMERR_OPENING_AUDIO);  // the reason the user is shown
        DsRaw_Exit();
        EXPECT_FALSE(sound.deviceOpen);
        // When createDevice itself fails there is no device to give back; after any later failure
        // it must be released exactly once.
        const bool created = std::string(refusedStep) != "createDevice";
        EXPECT_EQ(sound.calls("release").size(), created ? 1u : 0u);
    }
    // Nothing is left over: the next Init starts from scratch and succeeds.
    sound.refused.clear();
    sound.log.clear();
    // TearDown's Exit gives this device back.
    EXPECT_EQ(DsRaw_Init(), 0);
    EXPECT_EQ(sound.log.front(), "createDevice");
}

TEST_F(DsRawDriverTest, IsPresentOpensAndReleasesTheDefaultDeviceOnly) {
    EXPECT_EQ(DsRaw_IsPresent(), 1);
    // The exact log shows that the probe sets no cooperative level and creates no buffer, so it
    // leaves nothing behind for a later Init to trip over.
    EXPECT_EQ(sound.log, (std::vector<std::string>{"createDevice", "release"}));
    EXPECT_FALSE(sound.deviceOpen);
    sound.refused = {"createDevice"};
    EXPECT_EQ(DsRaw_IsPresent(), 0);
}

// Needs no fixture, as it reads the static record and calls just Reset, which must report 1 even
// with no device open.
TEST(DsRawDriverRecord, HoldsTheDriverEntriesAndTheSoftwareMixerForEverythingElse) {
    EXPECT_STREQ(DsRawDriver.Name, "DirectSound Raw");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(std::string(DsRawDriver.Version).rfind("DirectSound Raw Driver v1.2 - by ", 0), 0u);
    EXPECT_EQ(std::string(DsRawDriver.Version).back(), ' ');
    EXPECT_EQ(DsRawDriver.HardVoiceLimit, 0);
    EXPECT_EQ(DsRawDriver.SoftVoiceLimit, 255);
    EXPECT_STREQ(DsRawDriver.Alias, "dsRaw");
    EXPECT_EQ(DsRawDriver.CmdLineHelp, nullptr);
    EXPECT_EQ(DsRawDriver.CommandLine, nullptr);
    EXPECT_EQ(DsRawDriver.IsPresent, &DsRaw_IsPresent);
    EXPECT_EQ(DsRawDriver.Init, &DsRaw_Init);
    EXPECT_EQ(DsRawDriver.Exit, &DsRaw_Exit);
    EXPECT_EQ(DsRawDriver.Reset, &DsRaw_Reset);
    EXPECT_EQ(DsRawDriver.PlayStart, &DsRaw_PlayStart);
    EXPECT_EQ(DsRawDriver.PlayStop, &DsRaw_PlayStop);
    EXPECT_EQ(DsRawDriver.Update, &DsRaw_Update);
    EXPECT_EQ(DsRawDriver.Pause, nullptr);
    // Voices and samples go straight to MikMod's software mixer; the driver's own entries deal
    // with the output alone.
    EXPECT_EQ(DsRawDriver.SampleLoad, &VC_SampleLoad);
    EXPECT_EQ(DsRawDriver.SetNumVoices, &VC_SetNumVoices);
    EXPECT_EQ(DsRawDriver.VoicePlay, &VC_VoicePlay);
    EXPECT_EQ(DsRawDriver.VoiceRealVolume, &VC_VoiceRealVolume);
    EXPECT_EQ(DsRaw_Reset(), 1);
}

}  // namespace
