/*
 * Checks how the driver turns its settings into formats, buffer sizes and device calls, and how it
 * stops, restarts, fails and lets go of the device. Settings go in before Init; where a test
 * plays, PlayStart, Update, PlayStop and Exit follow in that order. Results are read from the
 * double's log, its recorded formats and its ring. The log keeps growing, so a test empties it
 * before the step whose exact calls it compares.
 */
#include "tests/sound/driver_fixture.h"

using namespace drivertest;

namespace {

struct SizeCase {
    const char* name;
    std::uint16_t mixFreq;
    std::uint16_t mode;
    std::int32_t fragments;
    std::uint16_t channels, bits, blockAlign;
    std::uint32_t bytesPerSecond, fragmentBytes, bufferBytes, halfBufferBytes;
};

// A fragment is a fiftieth of a second in whole frames, times blockAlign: 44100 / 50 = 882 frames
// of 4 bytes give 3528, and 16 of them 56448. Both roundings go down to a frame: 11025 / 50 =
// 220.5 becomes 220 frames or 880 bytes, and half of 13230 is 6615, which becomes 6614 with 2-byte
// frames.
const SizeCase sizeCases[] = {
    {"intro 44100 stereo 16-bit, 16 fragments", 44100, stereo16, 16, 2, 16, 4, 176400, 3528, 56448, 28224},
    {"default 42 fragments", 44100, stereo16, 0, 2, 16, 4, 176400, 3528, 148176, 74088},
    {"22500 mono 8-bit", 22500, mono8, 16, 1, 8, 1, 22500, 450, 7200, 3600},
    {"22050 stereo 8-bit, 4 fragments", 22050, mono8 | DMODE_STEREO, 4, 2, 8, 2, 44100, 882, 3528, 1764},
    {"22050 mono 16-bit, 15 fragments: the half ends on a frame", 22050, mono8 | DMODE_16BITS, 15, 1, 16, 2, 44100,
     882, 13230, 6614},
    {"11025 stereo 16-bit: a fiftieth of a second down to 220 whole frames", 11025, stereo16, 16, 2, 16, 4, 44100,
     880, 14080, 7040},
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
        // 8-bit PCM is unsigned, so its silence is the midpoint 0x80; 16-bit samples are signed
        // and rest at 0.
        EXPECT_TRUE(std::all_of(ringBegin(), ringEnd(), [&](std::uint8_t b) { return b == silence; }));
        EXPECT_FALSE(sound.streamPlaying);

        sound.log.clear();
        ASSERT_EQ(DsRaw_PlayStart(), 0);
        // Comparing the whole log also fixes the order: the first half is filled before the device
        // starts playing.
        EXPECT_EQ(sound.log, (std::vector<std::string>{lockOf(0, c.halfBufferBytes),
                                                       "unlock 0 " + std::to_string(c.halfBufferBytes),
                                                       "play stream"}));
        EXPECT_TRUE(sound.streamPlaying);

        sound.log.clear();
        // At cursor 0 the lead is exactly half a buffer and Update writes nothing. One frame on,
        // the first row's lead is 28220 of 28224 bytes, so a single fragment lands right behind
        // the prefill.
        sound.setPlayCursor(c.blockAlign);  // one frame played
        DsRaw_Update();
        EXPECT_EQ(sound.calls("lock"), (std::vector<std::string>{lockOf(c.halfBufferBytes, c.fragmentBytes)}));
        // This test bypasses start(), so started stays false and TearDown will not stop the mixer;
        // each row must do it. TearDown still calls Exit once more after the last row.
        DsRaw_PlayStop();
        DsRaw_Exit();
    }
}

TEST_F(DsRawDriverTest, PlayStopSilencesAndRewindsThenPlayStartPrefillsAndRestarts) {
    start();
    sound.setPlayCursor(30000);
    DsRaw_Update();
    // Refills the ring with the untouched pattern, so the zeros found below can only come from
    // PlayStop.
    forget();

    DsRaw_PlayStop();
    EXPECT_EQ(sound.log,
              (std::vector<std::string>{"lock 0 56448", "unlock 0 56448", "setCurrentPosition 0", "stop stream"}));
    EXPECT_TRUE(written(0, 56448));
    EXPECT_FALSE(sound.streamPlaying);
    EXPECT_EQ(sound.playCursor(), 0u);

    forget();
    ASSERT_EQ(DsRaw_PlayStart(), 0);
    EXPECT_EQ(sound.log, (std::vector<std::string>{"lock 0 28224", "unlock 0 28224", "play stream"}));
    EXPECT_TRUE(written(0, 28224));
    EXPECT_EQ(ringBegin()[28224], untouched);
    EXPECT_TRUE(sound.streamPlaying);
    // The restart puts the write position back behind the new prefill, so one played frame again
    // brings the first fragment at 28224.
    sound.setPlayCursor(4);
    DsRaw_Update();
    EXPECT_EQ(sound.calls("lock").back(), lockOf(28224, 3528));
}

struct SetterCase {
    std::int32_t fragments;
    CooperativeWindow window;
    std::uint32_t bufferBytes;
    CooperativeWindow cooperativeWindow;
};

TEST_F(DsRawDriverTest, SettersGiveTheBufferLengthAndTheWindowOrTheForegroundOne) {
    // Zero and negative counts both fall back to 42 fragments, 148176 bytes at the 44100 Hz stereo
    // 16-bit settings from SetUp.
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

TEST_F(DsRawDriverTest, AStreamBufferRefusedWithItsFlagsIsAskedForAgainWithNone) {
    // A refusal matches the full log entry, arguments included, so the second request, with flags
    // 0, goes through.
    sound.refused = {"createStreamBuffer 98568"};
    ASSERT_EQ(DsRaw_Init(), 0);
    EXPECT_EQ(sound.calls("createStreamBuffer"),
              (std::vector<std::string>{"createStreamBuffer 98568", "createStreamBuffer 0"}));
    EXPECT_EQ(sound.streamDescription.bufferBytes, 56448u);
    EXPECT_EQ(sound.log.back(), "unlock 0 56448");  // the buffer made is cleared
}

TEST_F(DsRawDriverTest, InitFailingAtAnyDeviceStepFailsAndTheFollowingExitReleasesTheDevice) {
    // Listed in the order Init reaches them; the last is the lock that clears the whole new ring.
    const char* steps[] = {"createDevice", "setCooperativeLevel", "createPrimaryBuffer", "setFormat",
                           "play primary", "createStreamBuffer", "lock 0 56448"};
    for (const char* refusedStep : steps) {
        SCOPED_TRACE(refusedStep);
        sound.refused = {refusedStep};
        sound.log.clear();
        // Reset for each step, so an error left by the previous one cannot satisfy the check.
        MikMod_errno = 0;
        EXPECT_NE(DsRaw_Init(), 0);
        EXPECT_EQ(MikMod_errno, MMERR_OPENING_AUDIO);  // the reason the user is shown
        DsRaw_Exit();
        EXPECT_FALSE(sound.deviceOpen);
        const bool created = std::string(refusedStep) != "createDevice";
        // Exit must follow even a failed Init, since a device already created is released there,
        // once. When createDevice itself is refused there is nothing to release.
        EXPECT_EQ(sound.calls("release").size(), created ? 1u : 0u);
    }
    // Nothing is left over: the next Init starts from scratch and succeeds.
    sound.refused.clear();
    sound.log.clear();
    EXPECT_EQ(DsRaw_Init(), 0);
    EXPECT_EQ(sound.log.front(), "createDevice");
}

// No Init comes first: the probe opens a device of its own and closes it again, leaving none open
// for TearDown's Exit.
TEST_F(DsRawDriverTest, IsPresentOpensAndReleasesTheDefaultDeviceOnly) {
    EXPECT_EQ(DsRaw_IsPresent(), 1);
    EXPECT_EQ(sound.log, (std::vector<std::string>{"createDevice", "release"}));
    EXPECT_FALSE(sound.deviceOpen);
    sound.refused = {"createDevice"};
    EXPECT_EQ(DsRaw_IsPresent(), 0);
}

}  // namespace
