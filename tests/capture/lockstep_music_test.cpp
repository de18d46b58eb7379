// The recorder's mix through MemoryRenderDriver: exactly the sample frames asked for, none before the
// first request, and the same sound as libmikmod's own rendering however it is cut.
#include "capture/frame_clock.h"
#include "capture/lockstep_music.h"
#include "platform/process/resources.h"
#include "sound/memory_render_driver.h"
#include "sound/module_render.h"

#include <gtest/gtest.h>

#include <mikmod.h>

#include <vector>

namespace {

constexpr std::int16_t guard = 0x5A5A;
constexpr std::uint16_t introMode = 0x020F;  // the intro's md_mode: 16 bits, stereo, interpolated, software

// libmikmod's own rendering of the embedded module, in one call.
std::vector<std::int16_t> moduleSound(std::size_t frames) {
    const platform::ResourceHandle module = platform::findResource(137, "RT_RCDATA");
    return renderModule(platform::lockResource(module), platform::sizeofResource(module), 44100, introMode, frames);
}

// The first differing sample, or the size when there is none.
std::size_t firstDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

// Shares of 60 fps and 144 fps frames, an odd count, and one second at once.
class MixedShare : public ::testing::TestWithParam<int> {};

TEST_P(MixedShare, FillsExactlyTheAskedFramesAndNothingBeyond) {
    LockstepMusic music;
    ASSERT_EQ(music.open(), "");
    const std::size_t frames = std::size_t(GetParam());
    std::vector<std::int16_t> buffer((frames + 16) * 2, guard);
    ASSERT_TRUE(music.mix(buffer.data(), frames));
    for (std::size_t i = frames * 2; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], guard) << "sample " << i;
    EXPECT_EQ(std::vector<std::int16_t>(buffer.begin(), buffer.begin() + std::ptrdiff_t(frames * 2)),
              moduleSound(frames));
}

INSTANTIATE_TEST_SUITE_P(Shares, MixedShare, ::testing::Values(735, 306, 1471, 44100));

// Updates with nothing asked for mix nothing, so the first requested frame is the song's first.
TEST(LockstepMusic, UpdatesWithoutARequestLeaveTheSongAtItsStart) {
    const std::vector<std::int16_t> expected = moduleSound(2205);
    ASSERT_EQ(expected.size(), 2205u * 2);

    LockstepMusic music;
    ASSERT_EQ(music.open(), "");
    for (int i = 0; i < 10; ++i) MikMod_Update();
    std::vector<std::int16_t> mixed(2205 * 2);
    ASSERT_TRUE(music.mix(mixed.data(), 735));
    ASSERT_TRUE(music.mix(mixed.data() + 735 * 2, 1470));
    EXPECT_EQ(mixed, expected);
}

// 10 s cut into the frames' shares at each rate: libmikmod's one rendering, sample for sample.
// (Mixed share by share, 144 and 240 fps differed from it in bursts from frame boundaries.)
class FrameRateShares : public ::testing::TestWithParam<int> {};

TEST_P(FrameRateShares, GiveLibmikmodsOwnRendering) {
    const int fps = GetParam();
    const std::size_t total = 10 * 44100;
    LockstepMusic music;
    ASSERT_EQ(music.open(), "");
    std::vector<std::int16_t> mixed(total * 2);
    for (std::int64_t n = 0; n < 10 * fps; ++n)
        ASSERT_TRUE(music.mix(mixed.data() + sampleFramesBefore(n, fps, 44100) * 2,
                              std::size_t(sampleFramesOfFrame(n, fps, 44100))));
    music.close();
    const std::vector<std::int16_t> reference = moduleSound(total);
    ASSERT_EQ(reference.size(), mixed.size());
    EXPECT_EQ(firstDifference(mixed, reference), mixed.size());
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRateShares, ::testing::Values(24, 60, 72, 144, 165, 240));

// Skipping a stretch and mixing on gives the same samples as mixing it.
TEST(LockstepMusic, SkippedStretchLeavesTheRestAsMixedFromTheStart) {
    const std::size_t skipped = 30 * 44100 + 17, kept = 44100;
    const std::vector<std::int16_t> reference = moduleSound(skipped + kept);
    LockstepMusic music;
    ASSERT_EQ(music.open(), "");
    ASSERT_TRUE(music.skip(skipped));
    std::vector<std::int16_t> mixed(kept * 2);
    ASSERT_TRUE(music.mix(mixed.data(), kept));
    EXPECT_EQ(mixed, std::vector<std::int16_t>(reference.end() - std::ptrdiff_t(kept * 2), reference.end()));
}

// The blocks are ticks only while the song keeps its tempo (the mix stops where it changes):
// the song keeps it to the end of its first pass, which falls on a tick.
TEST(LockstepMusic, SongKeepsItsTempoThroughItsFirstPass) {
    LockstepMusic music;
    ASSERT_EQ(music.open(), "");
    while (music.firstPassEnd() < 0) ASSERT_TRUE(music.skip(mixBlockFrames));
    EXPECT_EQ(music.firstPassEnd(), 107520LL * 44100 / 1000);
    EXPECT_EQ(music.firstPassEnd() % std::int64_t(mixBlockFrames), 0);
}

}  // namespace
