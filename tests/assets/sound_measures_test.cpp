// The measures the song's tests and report rest on, checked on signals of known level.
#include <cmath>

#include <gtest/gtest.h>

#include "tools/assets/sound_measures.h"

namespace {

constexpr int rate = 44100;
constexpr double pi = 3.14159265358979323846;

// `seconds` of a sine of `frequency` Hz at `amplitude` (of full scale) on each side.
assets::StereoSamples sines(double frequency, double left, double right, double seconds = 4.0) {
    assets::StereoSamples samples;
    for (int i = 0; i < seconds * rate; ++i) {
        const double v = std::sin(2 * pi * frequency * i / rate);
        samples.push_back(static_cast<std::int16_t>(std::lround(v * left * 32767)));
        samples.push_back(static_cast<std::int16_t>(std::lround(v * right * 32767)));
    }
    return samples;
}

TEST(SoundMeasures, SideLevelsOfAFullScaleSineAndOneAtHalf) {
    const assets::SideLevels levels = assets::sideLevels(sines(1000, 1.0, 0.5));
    EXPECT_NEAR(levels.left, -3.01, 0.02);   // RMS of a sine: 1 / sqrt 2
    EXPECT_NEAR(levels.right, -9.03, 0.02);  // and 6.02 dB less
    EXPECT_NEAR(levels.rightOverLeft(), -6.02, 0.02);
}

struct BandCase {
    double frequency;
    double expectedDb;  // in the band below 200 Hz
    double tolerance;
};

void PrintTo(const BandCase& band, std::ostream* out) { *out << band.frequency << " Hz"; }

class BelowTwoHundred : public testing::TestWithParam<BandCase> {};

TEST_P(BelowTwoHundred, PassesBassAndStopsTheRest) {
    const BandCase& band = GetParam();
    const assets::SideLevels levels =
        assets::bandLevels(sines(band.frequency, 1.0, 1.0, 16.0), rate, assets::reportBands().front());
    EXPECT_NEAR(levels.left, band.expectedDb, band.tolerance);
    EXPECT_NEAR(levels.right, band.expectedDb, band.tolerance);
}

// Sixteen seconds, so that the filters' start makes no share of the level. A sine reads
// -3.01 dBFS; a fourth-order Butterworth edge passes it flat well below
// 200 Hz, at -3 dB at 200 Hz, at -24.1 dB an octave up and -48.2 dB two octaves up.
INSTANTIATE_TEST_SUITE_P(Sines, BelowTwoHundred,
                         testing::Values(BandCase{60, -3.01, 0.1}, BandCase{200, -6.02, 0.2},
                                         BandCase{400, -27.1, 0.5}, BandCase{800, -51.2, 1.0}),
                         [](const auto& info) { return "At" + std::to_string(int(info.param.frequency)) + "Hz"; });

TEST(SoundMeasures, LoudnessOfAOneKilohertzSineFollowsBs1770) {
    // A 997 Hz sine of peak -20 dBFS on both sides reads -20 LUFS (K-weighting is
    // close to 0 dB there, and the two sides' mean squares add); on one side, 3 dB less.
    EXPECT_NEAR(assets::loudness(sines(997, 0.1, 0.1), rate), -20.0, 0.1);
    EXPECT_NEAR(assets::loudness(sines(997, 0.1, 0.0), rate), -23.0, 0.1);
}

TEST(SoundMeasures, SilenceHasNoLevelAndNoLoudness) {
    const assets::StereoSamples silence(2 * rate, 0);
    EXPECT_TRUE(std::isinf(assets::sideLevels(silence).left));
    EXPECT_TRUE(std::isinf(assets::loudness(silence, rate)));
}

}  // namespace
