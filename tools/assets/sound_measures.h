// Measures of rendered stereo sound: the level of each side, overall and in frequency
// bands, and the loudness of the whole (ITU-R BS.1770, through libebur128).
#pragma once

#include <cstdint>
#include <vector>

namespace assets {

// 16-bit samples, interleaved left and right.
using StereoSamples = std::vector<std::int16_t>;

// RMS levels in dB of full scale; -inf for silence.
struct SideLevels {
    double left = 0;
    double right = 0;
    double rightOverLeft() const { return right - left; }
};

// A band of frequencies in Hz; 0 as `low` or `high` leaves that end open.
struct Band {
    const char* name;
    double low;
    double high;
};

// The bands the reports and tests look at, the first ending at 200 Hz.
const std::vector<Band>& reportBands();

SideLevels sideLevels(const StereoSamples& stereo);

// Each side filtered to the band (fourth-order Butterworth edges), then measured.
SideLevels bandLevels(const StereoSamples& stereo, int rate, const Band& band);

// Integrated loudness in LUFS (gated as BS.1770 says); -inf for silence.
double loudness(const StereoSamples& stereo, int rate);

}  // namespace assets
