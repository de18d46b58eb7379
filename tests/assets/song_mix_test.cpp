// The committed song's mix as the intro's libmikmod plays it, measured over the whole
// song: left against right, overall and in the bass, and the drums against the lead.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/assets/asset_files.h"
#include "tests/assets/module_cells.h"
#include "tools/assets/song_render.h"
#include "tools/assets/sound_measures.h"

namespace {

// Renders the whole song once for the suite and measures the balance of that mix. The side tests
// read the shared mix_ directly, while the drum and lead test finds the two channels by sample
// name and renders each again by itself. module_ has to be loaded first, since both the renders
// and channelOf read it.
class SongMix : public testing::Test {
protected:
    static void SetUpTestSuite() {
        module_ = assettest::committedAsset("music.mod");
        mix_ = assets::renderSong(module_);
    }
    // Two samples per frame, so the size is compared with twice the frames of 100 s. This also
    // stops each test when the render came out empty.
    void SetUp() override { ASSERT_GT(mix_.size(), 2u * 100 * assets::songRate) << "the song plays 100 s or more"; }

    // The channel whose notes use the sample of this name; -1 when none does.
    static int channelOf(const char* sampleName) {
        const assettest::PlayedModule song = assettest::readPlayedModule(module_);
        // 0 when no sample has the name. Cells that name no sample hold 0 too, so without the test
        // for it below, an unknown name would match the first such cell.
        const int sample = song.sampleNamed(sampleName);
        for (const auto& row : song.rows)
            for (int channel = 0; channel < 4; ++channel)
                if (sample && row[channel].sample == sample) return channel;
        return -1;
    }

    static std::vector<std::uint8_t> module_;
    static assets::StereoSamples mix_;
};
std::vector<std::uint8_t> SongMix::module_;
assets::StereoSamples SongMix::mix_;

TEST_F(SongMix, LeftAndRightWithinOneDecibel) {
    const assets::SideLevels levels = assets::sideLevels(mix_);
    EXPECT_LE(std::fabs(levels.rightOverLeft()), 1.0) << "left " << levels.left << " dBFS, right " << levels.right;
}

TEST_F(SongMix, LeftAndRightBelow200HzWithinOneAndAHalfDecibels) {
    const assets::Band& bass = assets::reportBands().front();
    // The band is taken by its place in the list, so this makes the test fail if another band
    // comes first.
    ASSERT_EQ(bass.high, 200);
    const assets::SideLevels levels = assets::bandLevels(mix_, assets::songRate, bass);
    EXPECT_LE(std::fabs(levels.rightOverLeft()), 1.5) << "left " << levels.left << " dBFS, right " << levels.right;
}

TEST_F(SongMix, DrumsAloneWithinTwoLoudnessUnitsOfTheLeadAlone) {
    const int drums = channelOf("kick"), lead = channelOf("lead");
    // channelOf gives -1 for a sample that is not found or not played, which is no channel to
    // render.
    ASSERT_GE(drums, 0);
    ASSERT_GE(lead, 0);
    // Selects a channel, not a sample, so whatever else is played on the kick's channel counts
    // towards the drums.
    const double drumLoudness = assets::loudness(assets::renderSong(module_, {drums}), assets::songRate);
    const double leadLoudness = assets::loudness(assets::renderSong(module_, {lead}), assets::songRate);
    EXPECT_LE(std::fabs(drumLoudness - leadLoudness), 2.0)
        << "drums " << drumLoudness << " LUFS, lead " << leadLoudness << " LUFS";
}

}  // namespace
