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
        const std::vector<std::int8_t>& data = song_.samples[sample - 1].data;
        if (data.size() < 1024) return 0;
        std::vector<double> score(257, 0.0);
        for (int lag = 8; lag <= 256; ++lag)
            for (std::size_t i = 0; i + lag < 1024; ++i) score[lag] += double(data[i]) * data[i + lag] / (1024 - lag);
        const double best = *std::max_element(score.begin(), score.end());
        int lag = 8;
        while (lag < 256 && score[lag] < 0.9 * best) ++lag;
        while (lag < 256 && score[lag + 1] > score[lag]) ++lag;  // the top of that peak
        return lag;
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

// The mixer interpolates linearly between sample points, so what a looped tone carries
// far up comes back folded below 22 kHz. At the highest note each looped sample plays,
// its loop holds next to nothing above 10 kHz.
TEST_F(SongParts, LoopedTonesCarryNothingAboveTenKilohertzAtTheirHighestNote) {
    int looped = 0;
    for (int sample = 1; sample <= static_cast<int>(song_.samples.size()); ++sample) {
        const assettest::ModuleSample& tone = song_.samples[sample - 1];
        if (tone.loopLength <= 2 || tone.loopStart + tone.loopLength > tone.data.size()) continue;
        double highest = 0;  // the smallest period this sample plays at, arpeggio steps included
        for (int channel = 0; channel < 4; ++channel) {
            int current = 0, period = 0;
            for (const auto& row : song_.rows) {
                const ModuleCell& cell = row[channel];
                if (cell.sample) current = cell.sample;
                if (cell.period) period = cell.period;
                if (current != sample || !period) continue;
                const int steps = cell.effect == 0 ? std::max(cell.param >> 4, cell.param & 0xF) : 0;
                const double top = period / std::pow(2.0, steps / 12.0);
                if (!highest || top < highest) highest = top;
            }
        }
        if (!highest) continue;
        ++looped;
        // One period of the loop is the whole loop; bin k of its DFT plays at k * rate / length.
        const std::size_t length = tone.loopLength;
        const double rate = paulaClock / highest;
        double total = 0;
        for (std::size_t i = 0; i < length; ++i) total += double(tone.data[tone.loopStart + i]) * tone.data[tone.loopStart + i];
        double below = 0;  // energy of the bins at or below 10 kHz, both sides of the spectrum
        for (std::size_t k = 0; k <= length / 2 && k * rate / length <= 10000.0; ++k) {
            double re = 0, im = 0;
            for (std::size_t i = 0; i < length; ++i) {
                const double phase = 2 * 3.14159265358979323846 * k * i / length;
                re += tone.data[tone.loopStart + i] * std::cos(phase);
                im -= tone.data[tone.loopStart + i] * std::sin(phase);
            }
            below += (k == 0 || 2 * k == length ? 1.0 : 2.0) * (re * re + im * im) / length;
        }
        const double aboveDb = 10 * std::log10(std::max(total - below, 1e-12) / total);
        EXPECT_LT(aboveDb, -40.0) << tone.name << " at period " << highest;
    }
    EXPECT_GE(looped, 3) << "bass, chord and lead loop";
}

}  // namespace
