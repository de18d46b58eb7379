// How the committed song's parts sit in its channels, read from the module's cells:
// cymbals ring out, and the tune stands an octave above the arpeggiated chords.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "tests/assets/asset_files.h"
#include "tests/assets/module_cells.h"

namespace {

using assettest::ModuleCell;
using assettest::PlayedModule;

constexpr double paulaClock = 3546894.6;  // Hz; a period p plays paulaClock / p samples a second
constexpr double rowSeconds = 0.12;       // speed 6 at tempo 125

class SongParts : public testing::Test {
protected:
    SongParts() : bytes_(assettest::committedAsset("music.mod")), song_(assettest::readPlayedModule(bytes_)) {}
    void SetUp() override { ASSERT_FALSE(song_.rows.empty()); }

    // The channel whose notes use this sample; -1 when none does.
    int channelPlaying(int sample) const {
        for (const auto& row : song_.rows)
            for (int channel = 0; channel < 4; ++channel)
                if (row[channel].sample == sample) return channel;
        return -1;
    }

    // Samples per period of a pitched sample, from its data: the first peak of its
    // autocorrelation (lags 8 to 256) that comes near the highest.
    int cycleOf(int sample) const {
        std::size_t start = 1084 + patternCount() * 1024u;
        for (int s = 1; s < sample; ++s) start += song_.samples[s - 1].bytes;
        const auto at = [&](std::size_t i) { return static_cast<double>(static_cast<std::int8_t>(bytes_[start + i])); };
        std::vector<double> score(257, 0.0);
        for (int lag = 8; lag <= 256; ++lag)
            for (std::size_t i = 0; i + lag < 1024; ++i) score[lag] += at(i) * at(i + lag) / (1024 - lag);
        const double best = *std::max_element(score.begin(), score.end());
        int lag = 8;
        while (lag < 256 && score[lag] < 0.9 * best) ++lag;
        while (lag < 256 && score[lag + 1] > score[lag]) ++lag;  // the top of that peak
        return lag;
    }

    int patternCount() const {
        int count = 0;
        for (int position = 0; position < bytes_[950]; ++position) count = std::max(count, bytes_[952 + position] + 1);
        return count;
    }

    std::vector<std::uint8_t> bytes_;
    PlayedModule song_;
};

TEST_F(SongParts, SpeedAndTempoStaySixAnd125) {
    for (const auto& row : song_.rows)
        for (const ModuleCell& cell : row)
            if (cell.effect == 0xF) {
                EXPECT_TRUE(cell.param == 6 || cell.param == 125) << "F" << cell.param;
            }
}

// A new note on a channel cuts what it played; a cymbal must have ended by then.
TEST_F(SongParts, CymbalsRingOutBeforeTheNextHitOnTheirChannel) {
    for (const char* cymbal : {"open hat", "crash"}) {
        const int sample = song_.sampleNamed(cymbal);
        ASSERT_NE(sample, 0) << cymbal;
        const double bytes = static_cast<double>(song_.samples[sample - 1].bytes);
        int hits = 0;
        const std::size_t rows = song_.rows.size();
        for (std::size_t row = 0; row < rows; ++row)
            for (int channel = 0; channel < 4; ++channel) {
                const ModuleCell& hit = song_.rows[row][channel];
                if (hit.sample != sample || hit.period == 0) continue;
                ++hits;
                const double rings = bytes / (paulaClock / hit.period);  // seconds
                std::size_t next = 1;
                while (next < rows && song_.rows[(row + next) % rows][channel].period == 0) ++next;
                EXPECT_GE(next * rowSeconds, rings) << cymbal << " at row " << row << " cut after " << next << " rows";
            }
        EXPECT_GT(hits, 0) << cymbal;
    }
}

// Over the rows where both sound, the tune (lead or bell) against the chord's lowest note.
TEST_F(SongParts, TuneStandsAnOctaveAboveTheChordsForMostOfTheSong) {
    const int chord = song_.sampleNamed("chord");
    const int lead = song_.sampleNamed("lead");
    const int bell = song_.sampleNamed("bell");
    ASSERT_TRUE(chord && lead && bell);
    const int chordChannel = channelPlaying(chord), tuneChannel = channelPlaying(lead);
    ASSERT_GE(chordChannel, 0);
    ASSERT_GE(tuneChannel, 0);
    ASSERT_EQ(tuneChannel, channelPlaying(bell)) << "lead and bell share the tune's channel";
    const std::map<int, double> cycles = {{chord, cycleOf(chord)}, {lead, cycleOf(lead)}, {bell, cycleOf(bell)}};
    const auto semitones = [&](int period, int sample) {
        return 12.0 * std::log2(paulaClock / period / cycles.at(sample) / 440.0);
    };
    int tuneSample = lead;
    double chordNote = NAN, tuneNote = NAN;
    int both = 0, octaveApart = 0;
    for (const auto& row : song_.rows) {
        const ModuleCell& c = row[chordChannel];
        const ModuleCell& t = row[tuneChannel];
        if (c.period) chordNote = semitones(c.period, chord);
        if (t.sample) tuneSample = t.sample;
        if (t.period) tuneNote = semitones(t.period, tuneSample);
        if (t.effect == 0xC && t.param == 0) tuneNote = NAN;  // the tune rests
        if (std::isnan(chordNote) || std::isnan(tuneNote)) continue;
        ++both;
        octaveApart += tuneNote - chordNote >= 12.0 - 0.5;
    }
    ASSERT_GT(both, 500);
    EXPECT_GE(octaveApart, both * 3 / 4) << octaveApart << " of " << both << " rows";
}

}  // namespace
