// Levels from sums of squares; band edges from cascaded biquads (the Audio EQ Cookbook's
// Butterworth sections); loudness from libebur128.
#include "tools/assets/sound_measures.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <ebur128.h>

namespace assets {
namespace {

// Turns interleaved 16-bit stereo into figures on a dB scale. sideLevels and bandLevels sum
// squares for each side and pass the sums to decibels, the latter after running each side through
// its own BandFilter, a chain of Biquad sections. loudness takes another path and feeds the frames
// to libebur128. Filter state lives in locals, so every measurement starts from rest and calls can
// come in any order.
constexpr double pi = 3.14159265358979323846;

// Full scale is 32768 squared, so a steady 16384 has a mean square of 0.25 of it and gives about
// -6.02 dB. Zero input returns early, before the division and the logarithm.
double decibels(double sumOfSquares, std::size_t count) {
    if (sumOfSquares <= 0 || count == 0) return -std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(sumOfSquares / count / (32768.0 * 32768.0));
}

class Biquad {
public:
    Biquad(bool highPass, double frequency, double q, int rate) {
        // The frequency must stay below half the rate: beyond it sin(w) and alpha turn negative
        // and the filter is no longer stable.
        const double w = 2.0 * pi * frequency / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double cosine = std::cos(w);
        const double a0 = 1.0 + alpha;
        b0_ = (highPass ? (1.0 + cosine) : (1.0 - cosine)) / 2.0 / a0;
        b1_ = (highPass ? -(1.0 + cosine) : (1.0 - cosine)) / a0;
        b2_ = b0_;
        a1_ = -2.0 * cosine / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    double operator()(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // The older value is saved before the newer one overwrites it; swapping the pairs would
        // lose a sample of history.
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A fourth-order Butterworth edge is two biquads with these Qs.
constexpr double butterworthQ[2] = {0.54119610, 1.30656296};

// The filters of one side for one band.
class BandFilter {
public:
    BandFilter(const Band& band, int rate) {
        for (double q : butterworthQ) {
            // An open end adds no sections: 200 to 1000 Hz runs through four biquads, below 200 Hz
            // through two.
            if (band.low > 0) sections_.emplace_back(true, band.low, q, rate);
            if (band.high > 0) sections_.emplace_back(false, band.high, q, rate);
        }
    }
    double operator()(double x) {
        for (Biquad& section : sections_) x = section(x);
        return x;
    }

private:
    std::vector<Biquad> sections_;
};

}  // namespace

const std::vector<Band>& reportBands() {
    static const std::vector<Band> bands = {
        {"below 200 Hz", 0, 200}, {"200 Hz - 1 kHz", 200, 1000}, {"1 - 4 kHz", 1000, 4000}, {"above 4 kHz", 4000, 0}};
    return bands;
}

SideLevels sideLevels(const StereoSamples& stereo) {
    double left = 0, right = 0;
    // Testing i + 1 keeps an empty vector from wrapping below zero and skips an unpaired last
    // sample, which size() / 2 leaves out too.
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        left += double(stereo[i]) * stereo[i];
        right += double(stereo[i + 1]) * stereo[i + 1];
    }
    return {decibels(left, stereo.size() / 2), decibels(right, stereo.size() / 2)};
}

SideLevels bandLevels(const StereoSamples& stereo, int rate, const Band& band) {
    BandFilter leftFilter(band, rate), rightFilter(band, rate);
    double left = 0, right = 0;
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        const double l = leftFilter(stereo[i]), r = rightFilter(stereo[i + 1]);
        left += l * l;
        right += r * r;
    }
    return {decibels(left, stereo.size() / 2), decibels(right, stereo.size() / 2)};
}

double loudness(const StereoSamples& stereo, int rate) {
    ebur128_state* state = ebur128_init(2, static_cast<unsigned long>(rate), EBUR128_MODE_I);
    if (!state) throw std::runtime_error("libebur128 did not start");
    ebur128_add_frames_short(state, stereo.data(), stereo.size() / 2);
    double lufs = -std::numeric_limits<double>::infinity();
    // The value comes back through the pointer, so a failed call resets it to -inf.
    if (ebur128_loudness_global(state, &lufs) != EBUR128_SUCCESS) lufs = -std::numeric_limits<double>::infinity();
    ebur128_destroy(&state);
    return lufs;
}

}  // namespace assets
