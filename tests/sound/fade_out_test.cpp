// The fade of an intro that ends with the song's first pass: one curve, at the picture's intro
// time, over a block of samples, and in the live driver's mix.
#include "sound/fade_out.h"

#include "platform/process/resources.h"
#include "sound/ds_raw_driver.h"
#include "sound/module_loading.h"
#include "sound/sound_setup.h"
#include "tests/sound/square_chords.h"
#include "tests/support/sound_device_double.h"
#include "tests/support/window_system_double.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <mikmod.h>

namespace {

TEST(FadeOut, ThePictureFallsInAStraightLineOverTheLastSecond) {
    const struct {
        std::uint32_t time;  // ms
        double level;
    } cases[] = {{0, 1.0},      {106519, 1.0}, {106520, 1.0}, {106770, 0.75}, {107020, 0.5},
                 {107519, 0.001}, {107520, 0.0}, {200000, 0.0}, {4294967295u, 0.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(introSound::fadeOutLevel(c.time), c.level) << c.time << " ms";
}

// Blocks of a steady sample, 30,000: frame k of the block lies at sample frame first + k of a fade that
// ends at 44,100 (one second at 44,100 Hz), so it falls from frame 0 on.
TEST(FadeOut, EachSampleFrameIsScaledAtItsOwnPlace) {
    const struct {
        const char* name;
        int channels;
        std::int64_t first;
        std::vector<std::int16_t> expected;  // per frame; the same on every channel
    } cases[] = {
        {"before the fade: untouched", 2, -3, {30000, 30000, 30000}},
        {"into the fade", 2, -1, {30000, 30000, 29999}},  // 44,099 / 44,100 of it, rounded
        {"halfway", 1, 22050, {15000, 14999, 14999}},
        {"across the end", 2, 44099, {1, 0, 0}},
        {"after the end: silence", 1, 50000, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int16_t> samples(c.expected.size() * std::size_t(c.channels), 30000);
        fadeOutSound(samples.data(), c.expected.size(), c.channels, c.first, 44100, 44100);
        for (std::size_t i = 0; i < samples.size(); ++i)
            EXPECT_EQ(samples[i], c.expected[i / std::size_t(c.channels)]) << "sample " << i;
    }
}

// The live intro's fade: libmikmod playing a module through DsRawDriver on the sound-device
// double, the device taking one fragment per update.
class LiveFade : public testing::Test {
protected:
    static constexpr std::uint32_t fragmentBytes = 3528;
    static constexpr std::size_t updates = 80;  // 1.6 s of sound

    void SetUp() override { platform::useResourceTable(&table); }
    void TearDown() override { platform::useResourceTable(nullptr); }

    // What the device played, with the mix set to fade out at endFrame (or not at all).
    std::vector<std::int16_t> played(const std::int64_t* endFrame) {
        md_device = 0;
        EXPECT_EQ(Sound_Setup(44100, 1, 1, 1, 32, 32, 16), 1);
        MODULE* module = Player_LoadResource(137, 32, 0);
        EXPECT_NE(module, nullptr);
        Player_Start(module);
        sound.played.clear();
        EXPECT_EQ(DsRaw_PlayedFrames(), 0);
        if (endFrame) DsRaw_SetFadeOut(*endFrame);
        for (std::size_t i = 0; i < updates; ++i) {
            sound.play(fragmentBytes);
            MikMod_Update();
        }
        Player_Stop();
        Player_Free(module);
        Sound_Shutdown();
        std::vector<std::int16_t> samples(sound.played.size() / 2);
        std::memcpy(samples.data(), sound.played.data(), samples.size() * 2);
        return samples;
    }

    const std::vector<std::uint8_t> moduleBytes = musictest::squareChordsModule();
    const platform::ResourceEntry entry = {137, "RT_RCDATA", moduleBytes.data(), std::uint32_t(moduleBytes.size())};
    const platform::ResourceTable table = {&entry, 1};
    testsupport::SoundDeviceDouble sound;
    testsupport::WindowSystemDouble windows;
};

TEST_F(LiveFade, TheDriverFadesItsMixSampleBySampleToSilenceAtTheFrameItWasGiven) {
    const std::vector<std::int16_t> unfaded = played(nullptr);
    const std::int64_t endFrame = 60000;
    const std::vector<std::int16_t> faded = played(&endFrame);
    ASSERT_EQ(faded.size(), unfaded.size());
    ASSERT_EQ(faded.size(), updates * fragmentBytes / 2);
    std::size_t fadedLoud = 0;
    for (std::size_t i = 0; i < faded.size(); ++i) {
        const std::int64_t frame = std::int64_t(i / 2);
        const double level = fadeOutCurve(endFrame - frame, 44100);
        ASSERT_EQ(faded[i], std::int16_t(std::lround(unfaded[i] * level))) << "frame " << frame;
        if (level > 0 && level < 1 && std::abs(unfaded[i]) > 1000) ++fadedLoud;
    }
    EXPECT_GT(fadedLoud, 10000u);  // the fade met music, not silence
}

}  // namespace
