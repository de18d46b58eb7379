/*
 * Runs Sound_Setup and Sound_Shutdown against libmikmod on a sound-device double and checks what
 * reaches the library's globals and the device. The tests cover the output mode, the buffer and
 * its prefill, the voice limits and the reasons left by failed set-ups. Most go through the
 * fixture's setUp, which first resets the driver choice and the double's log, so that each set-up
 * can be judged alone. The last tests look at the lists of loaders and drivers that the library
 * keeps for the whole process.
 */
#include "sound/sound_setup.h"

#include "platform/process/resources.h"
#include "sound/module_loading.h"
#include "sound/resource_reader.h"
#include "tests/support/sound_device_double.h"
#include "tests/support/window_system_double.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include <mikmod.h>

using testsupport::SoundDeviceDouble;
using testsupport::WindowSystemDouble;

namespace {

// libmikmod on the sound-device double. Each set-up starts as the program's does, with md_device
// 0: after a successful initialisation the library keeps the number of the driver it picked.
class SoundSetupTest : public testing::Test {
protected:
    void setUp(std::uint16_t mixFreq, int stereo, int bits16, int interpolate, std::uint8_t musicVoices,
               std::uint8_t sfxVoices, std::uint8_t fragments, int expected = 1) {
        md_device = 0;
        sound.log.clear();
        ASSERT_EQ(Sound_Setup(mixFreq, stereo, bits16, interpolate, musicVoices, sfxVoices, fragments), expected);
    }
    // Also runs after tests that have shut down already or whose set-up failed, so a shutdown with
    // nothing open has to be harmless.
    void TearDown() override { Sound_Shutdown(); }

    SoundDeviceDouble sound;
    WindowSystemDouble windows;
};

struct ModeCase {
    std::uint16_t mixFreq;
    int stereo, bits16, interpolate;
    std::uint16_t mixFreqSet, modeSet;
};

TEST_F(SoundSetupTest, OutputSettingsAreAssignedAsAWhole) {
    // The expected modes are sums of libmikmod's DMODE bits: 1 for 16 bits, 2 for stereo, 4 and 8
    // for software effects and music, 0x200 for interpolation. The software bits are set in every
    // row, so all options off gives 0x000C and all on gives 0x020F. A rate of 0 is replaced by
    // 22500.
    const ModeCase cases[] = {
        {44100, 1, 1, 1, 44100, 0x020F},  // the program's
        {0, 1, 1, 1, 22500, 0x020F},
        {44100, 0, 0, 0, 44100, 0x000C},
        {22050, 1, 0, 0, 22050, 0x000E},
        {8000, 0, 1, 1, 8000, 0x020D},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mixFreq << " Hz, " << c.stereo << c.bits16 << c.interpolate);
        md_mode = DMODE_SURROUND | DMODE_HQMIXER;  // bits of the library's defaults that must go
        setUp(c.mixFreq, c.stereo, c.bits16, c.interpolate, 32, 32, 16);
        EXPECT_EQ(md_mixfreq, c.mixFreqSet);
        EXPECT_EQ(md_mode, c.modeSet);
        EXPECT_EQ(sound.outputFormat.samplesPerSec, c.mixFreqSet);
        Sound_Shutdown();
    }
}

TEST_F(SoundSetupTest, TheDriverGetsTheActiveWindowAndItsFragmentsAndOutputIsOn) {
    setUp(44100, 1, 1, 1, 32, 32, 16);
    EXPECT_EQ(sound.cooperativeWindow, WindowSystemDouble::window);
    // A fragment of 3528 bytes is 882 stereo 16-bit frames, 20 ms at 44100 Hz; 16 of them make
    // 56448 bytes, or 320 ms.
    EXPECT_EQ(sound.streamDescription.bufferBytes, 16u * 3528u);
    EXPECT_TRUE(sound.streamPlaying);
    // 28224 is 8 times 3528: the first half of the buffer is filled.
    EXPECT_EQ(sound.calls("lock 0 28224").size(), 1u);  // the prefill of output switched on

    Sound_Shutdown();
    EXPECT_FALSE(sound.deviceOpen);
    EXPECT_FALSE(sound.streamPlaying);
}

// Plays a short raw sample on sound-effect voices until the library cycles back; the voices it
// picks are md_sngchn onwards, one per sound-effect voice.
struct VoiceCounts {
    int music, effects;
};

// Finds the voice counts from outside, by collecting the voice numbers Sample_Play returns. Effect
// voices come after the music voices, so the lowest number equals the music count and the number
// of distinct ones is the effect count. With 1 music and 3 effect voices the set is {1, 2, 3},
// which gives {1, 3}.
VoiceCounts voiceCounts() {
    static const unsigned char pcm[64] = {};
    static const platform::ResourceEntry entry = {1, "RT_RCDATA", pcm, sizeof pcm};
    static const platform::ResourceTable table = {&entry, 1};
    platform::useResourceTable(&table);
    ResourceReader* reader = ResourceReader_New(1);
    SAMPLE* sample = Sample_LoadRawGeneric(&reader->core, 22050, 1, SF_SIGNED);
    ResourceReader_Free(reader);
    platform::useResourceTable(nullptr);
    // Matches no expected row, so a failed load shows up as a failed comparison.
    if (!sample) return {-1, -1};
    std::set<int> voices;
    // 512 plays go round more than twice even for 255 voices, the largest count the parameter can
    // hold, so a missing cap would be seen.
    for (int i = 0; i < 2 * 256; ++i) voices.insert(Sample_Play(sample, 0, 0));
    Sample_Free(sample);
    return {*voices.begin(), int(voices.size())};
}

struct VoiceCase {
    std::uint8_t music, effects;
    VoiceCounts expected;
};

TEST_F(SoundSetupTest, VoiceCountsAreCappedAt64) {
    // 200 and 65 are both over the limit, 64 is exactly on it, and the small unequal pair would
    // show the two counts being swapped.
    const VoiceCase cases[] = {{32, 32, {32, 32}}, {200, 65, {64, 64}}, {64, 64, {64, 64}}, {1, 3, {1, 3}}};
    for (const VoiceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.music) << "/" << int(c.effects));
        setUp(44100, 1, 1, 1, c.music, c.effects, 16);
        const VoiceCounts counts = voiceCounts();
        EXPECT_EQ(counts.music, c.expected.music);
        EXPECT_EQ(counts.effects, c.expected.effects);
        Sound_Shutdown();
    }
}

struct FailureCase {
    const char* refusedStep;
    const char* reason;
};

TEST_F(SoundSetupTest, AFailedSetUpLeavesTheLibrarysReasonAndNothingOpen) {
    // The two reasons separate a driver that is not detected from one that is detected but cannot
    // be opened. Each row refuses a single step of the device double.
    const FailureCase cases[] = {
        {"createDevice", "Sound device not detected"},  // no driver present
        {"setFormat", "Could not open sound device"},   // present, but its Init failed
        {"createStreamBuffer", "Could not open sound device"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.refusedStep);
        // Replaces the previous row's refusal, so the steps before this one succeed again.
        sound.refused = {c.refusedStep};
        setUp(44100, 1, 1, 1, 32, 32, 16, 0);
        EXPECT_STREQ(MikMod_strerror(Sound_GetError()), c.reason);
        EXPECT_FALSE(sound.deviceOpen);
        // setUp cleared the log, so this covers the failed attempt alone: the stream was never
        // started.
        EXPECT_TRUE(sound.calls("play stream").empty());
    }
}

}  // namespace

namespace {

// The library allocates the list and the caller has to release it with MikMod_free, so it is
// copied first. With no list the result is an empty string.
std::string registeredLoaders() {
    CHAR* list = MikMod_InfoLoader();
    const std::string loaders = list ? list : "";
    MikMod_free(list);
    return loaders;
}

// A second registration of the same loaders would tie the library's list into a loop, and the
// listing below would never end.
TEST(ModuleLoaders, RegisteringThemAgainLeavesTheLibrarysListAsItIs) {
    Sound_RegisterLoadersOnce();
    const std::string loaders = registeredLoaders();
    // Makes sure the list is not empty; otherwise the comparison below could pass with nothing
    // registered.
    EXPECT_NE(loaders.find("MOD (31 instruments)"), std::string::npos) << loaders;
    Sound_RegisterLoadersOnce();
    EXPECT_EQ(registeredLoaders(), loaders);
}

TEST_F(SoundSetupTest, TheLibraryListsTheDriverUnderItsAliasAndVersion) {
    setUp(44100, 1, 1, 1, 32, 32, 16);
    // Driver numbers start at 1, and 0 means that no driver has this alias. The cast is there
    // because the library's parameter is not const.
    EXPECT_GT(MikMod_DriverFromAlias(const_cast<CHAR*>("dsRaw")), 0);
    CHAR* drivers = MikMod_InfoDriver();
    ASSERT_NE(drivers, nullptr);
    EXPECT_NE(std::string(drivers).find("DirectSound Raw Driver v1.2 - by "), std::string::npos) << drivers;
    MikMod_free(drivers);
}

}  // namespace
