// The recorder's mix through MemoryRenderDriver: exactly the sample frames asked for, none before the
// first request, and the same sound as libmikmod's own rendering however it is cut.
#include "capture/lockstep_music.h"
#include "platform/process/resources.h"
#include "sound/memory_render_driver.h"
#include "sound/module_render.h"

#include <gtest/gtest.h>

#include <mikmod.h>

#include <vector>

namespace {

constexpr std::int16_t guard = 0x5A5A;

// Shares of 60 fps and 144 fps frames, an odd count, and one second at once.
class MixedShare : public ::testing::TestWithParam<int> {};

TEST_P(MixedShare, FillsExactlyTheAskedFramesAndNothingBeyond) {
    LockstepMusic music;
    ASSERT_EQ(music.open(), "");
    const std::size_t frames = std::size_t(GetParam());
    std::vector<std::int16_t> buffer((frames + 16) * 2, guard);
    ASSERT_TRUE(music.mix(buffer.data(), frames));
    EXPECT_EQ(MemoryRender_BytesMixed(), frames * 4);
    for (std::size_t i = frames * 2; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], guard) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Shares, MixedShare, ::testing::Values(735, 306, 1471, 44100));

// Updates with nothing asked for mix nothing, so the first requested frame is the song's first.
TEST(LockstepMusic, UpdatesWithoutARequestLeaveTheSongAtItsStart) {
    const platform::ResourceHandle module = platform::findResource(137, "RT_RCDATA");
    const std::vector<std::int16_t> expected = renderModule(
        platform::lockResource(module), platform::sizeofResource(module), 44100, 0x020F, 2205);
    ASSERT_EQ(expected.size(), 2205u * 2);

    LockstepMusic music;
    ASSERT_EQ(music.open(), "");
    for (int i = 0; i < 10; ++i) MikMod_Update();
    std::vector<std::int16_t> mixed(2205 * 2);
    ASSERT_TRUE(music.mix(mixed.data(), 735));
    ASSERT_TRUE(music.mix(mixed.data() + 735 * 2, 1470));
    EXPECT_EQ(mixed, expected);
}

}  // namespace
