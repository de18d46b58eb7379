// The test helper that renders modules with libmikmod's own mixer.
#include <gtest/gtest.h>

#include "sound/module_render.h"
#include "tests/assets/asset_files.h"

namespace {

// Compares the two ways of rendering a module: renderModule gives everything in one call, while a
// ModuleRender carries on from where its last render call stopped. The tests ask that both are
// repeatable, agree with each other, follow the requested rate and mode, and give nothing for
// bytes that are no module. The fixture reads the committed song once per test, and the
// parameterised tests reuse it.
constexpr std::uint16_t introMode = 0x020F;

class ModuleRenderTest : public testing::Test {
protected:
    ModuleRenderTest() : bytes_(assettest::committedAsset("music.mod")) {}
    std::vector<std::uint8_t> bytes_;
};

TEST_F(ModuleRenderTest, SameModuleSameSettingsGiveTheSameSamples) {
    const auto first = renderModule(bytes_.data(), bytes_.size(), 44100, introMode, 88200);
    const auto second = renderModule(bytes_.data(), bytes_.size(), 44100, introMode, 88200);
    // Two interleaved channels, so 88200 frames (2 s) make 176400 samples.
    ASSERT_EQ(first.size(), 2u * 88200u);
    EXPECT_EQ(first, second);
    // Two silent renders would also be equal, so the comparison above needs this one beside it.
    EXPECT_NE(first, std::vector<std::int16_t>(first.size(), 0)) << "silent render";
}

// Pieces that begin on the song's ticks (882 frames at its 125 bpm), as the recorder mixes,
// give the one render's samples. (Pieces that begin inside a tick need not: the mixer restarts
// its volume ramp at every call.)
TEST_F(ModuleRenderTest, RenderInWholeTicksEqualsOneRender) {
    const auto whole = renderModule(bytes_.data(), bytes_.size(), 44100, introMode, 44100 * 3);
    ModuleRender render(bytes_.data(), bytes_.size(), 44100, introMode);
    std::vector<std::int16_t> pieces;
    // These are 1, 2, 10, 46 and 91 ticks of 882 frames. Together they make 150 ticks, or 132300
    // frames, the 3 s of the whole render; a changed piece must stay a multiple of 882 and keep
    // that sum.
    for (std::size_t piece : {882u, 1764u, 8820u, 40572u, 80262u}) {
        const auto samples = render.render(piece);
        pieces.insert(pieces.end(), samples.begin(), samples.end());
    }
    EXPECT_EQ(pieces, whole);
}

struct ModeCase {
    std::uint16_t mixFreq;
    std::uint16_t mode;
    std::size_t channels;
};

void PrintTo(const ModeCase& mode, std::ostream* out) { *out << mode.mixFreq << " Hz, mode " << mode.mode; }

// Takes the module bytes from ModuleRenderTest, which is already a testing::Test, so only the
// parameter interface is added.
class ModuleRenderMode : public ModuleRenderTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(ModuleRenderMode, GivesFramesOfTheAskedChannels) {
    const ModeCase& mode = GetParam();
    ModuleRender render(bytes_.data(), bytes_.size(), mode.mixFreq, mode.mode);
    ASSERT_NE(render.module(), nullptr);
    // libmikmod keeps its rate and mode in globals, so they are read after the constructor has run
    // and while this render exists.
    EXPECT_EQ(md_mixfreq, mode.mixFreq);
    EXPECT_EQ(md_mode, mode.mode);
    EXPECT_EQ(render.render(1234).size(), 1234u * mode.channels);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModuleRenderMode,
                         testing::Values(ModeCase{44100, introMode, 2}, ModeCase{22050, 0x000D, 1},
                                         ModeCase{48000, 0x000F, 2}),
                         [](const auto& info) {
                             // Test names allow only letters, digits and underscores; mode 0x020F
                             // comes out in decimal, as 44100Hz_mode527.
                             return std::to_string(info.param.mixFreq) + "Hz_mode" + std::to_string(info.param.mode);
                         });

TEST_F(ModuleRenderTest, BytesThatAreNoModuleRenderNothing) {
    // Longer than the 1084-byte header, so the bytes are not ruled out by their length alone.
    const std::vector<std::uint8_t> noise(4000, 0x5A);
    ModuleRender render(noise.data(), noise.size(), 44100, introMode);
    EXPECT_EQ(render.module(), nullptr);
    EXPECT_TRUE(render.render(100).empty());
}

}  // namespace
