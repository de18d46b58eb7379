// Drums from noise and falling sines, the pitched sounds additively from harmonics.
#include "tools/assets/instruments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace assets {
namespace {

constexpr double pi = 3.14159265358979323846;
// ProTracker plays C-3 (period 214) at 7093789.2 / (2 * 214) Hz, PAL.
constexpr double drumRate = 7093789.2 / 428.0;

// A fixed-seed generator, so every run makes the same noise.
class Noise {
public:
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;  // -1..1
    }

private:
    std::uint32_t state_ = 0x1234567u;
};

std::vector<std::int8_t> toPcm(const std::vector<double>& wave, double peak) {
    std::vector<std::int8_t> pcm(wave.size() + wave.size() % 2);
    for (std::size_t i = 0; i < wave.size(); ++i)
        pcm[i] = static_cast<std::int8_t>(std::lround(std::clamp(wave[i] / peak, -1.0, 1.0) * 127.0));
    return pcm;
}

// Scales to full range; the first word stays 0, which ProTracker repeats after a one-shot.
Sample oneShot(const char* name, std::vector<double> wave) {
    double peak = 1e-9;
    for (double v : wave) peak = std::max(peak, std::fabs(v));
    wave.insert(wave.begin(), {0.0, 0.0});
    return Sample{name, toPcm(wave, peak), 64, 0, 0};
}

// Soft clipping: a drum's body gains loudness against its peak, as a driven drum does.
std::vector<double> saturated(std::vector<double> wave, double drive) {
    double peak = 1e-9;
    for (double v : wave) peak = std::max(peak, std::fabs(v));
    for (double& v : wave) v = std::tanh(drive * v / peak);
    return wave;
}

// Seconds at the drum pitch.
std::vector<double> drum(double seconds, const std::function<double(double)>& shape) {
    std::vector<double> wave(static_cast<std::size_t>(seconds * drumRate) & ~std::size_t{1});
    for (std::size_t i = 0; i < wave.size(); ++i) wave[i] = shape(i / drumRate);
    return wave;
}

Sample makeKick() {
    Noise noise;
    double phase = 0.0;
    return oneShot("kick", saturated(drum(0.22, [&](double t) {
        const double frequency = 48.0 + 120.0 * std::exp(-t / 0.025);  // Hz, falling
        phase += 2.0 * pi * frequency / drumRate;
        const double click = t < 0.002 ? noise.next() * 0.4 : 0.0;
        return std::sin(phase) * std::exp(-t / 0.12) * std::min(1.0, t / 0.001 + 0.3) + click;
    }), 2.0));
}

Sample makeSnare() {
    Noise noise;
    double previous = 0.0;
    return oneShot("snare", saturated(drum(0.18, [&](double t) {
        const double white = noise.next();
        const double bright = white - 0.5 * previous;  // tilts the noise towards the highs
        previous = white;
        return std::sin(2.0 * pi * 185.0 * t) * 0.7 * std::exp(-t / 0.035) + bright * std::exp(-t / 0.055);
    }), 3.0));
}

// High-passed noise; `decay` in seconds. The last fifth fades to silence, so the
// sample ends on its own before the next hit (the song leaves room for its length).
Sample makeHat(const char* name, double seconds, double decay) {
    Noise noise;
    double previous = 0.0;
    return oneShot(name, saturated(drum(seconds, [&](double t) {
        const double white = noise.next();
        const double high = white - previous;
        previous = white;
        return high * std::exp(-t / decay) * std::min(1.0, 5.0 * (1.0 - t / seconds));
    }), 2.5));
}

// One period of `cycle` samples from harmonic amplitudes (sine phase), harmonic 1 first.
std::vector<double> cycleOf(int cycle, const std::vector<double>& harmonics) {
    std::vector<double> wave(cycle);
    for (int i = 0; i < cycle; ++i)
        for (std::size_t n = 0; n < harmonics.size(); ++n)
            wave[i] += harmonics[n] * std::sin(2.0 * pi * (n + 1) * i / cycle);
    return wave;
}

// A plucked tone: `attackCycles` periods whose brightness and level fall from 1 towards
// their sustain, then one sustain period that loops. `harmonicsAt(brightness)` gives the
// harmonics; the level falls to `sustainLevel`.
Sample plucked(const char* name, int cycle, int attackCycles, double sustainLevel,
               const std::function<std::vector<double>(double)>& harmonicsAt) {
    std::vector<double> wave;
    for (int c = 0; c <= attackCycles; ++c) {
        const double fall = c == attackCycles ? 0.0 : std::exp(-4.0 * c / attackCycles);  // 1 .. ~0.02, 0
        const double level = sustainLevel + (1.0 - sustainLevel) * fall;
        for (double v : cycleOf(cycle, harmonicsAt(fall))) wave.push_back(v * level);
    }
    double peak = 1e-9;
    for (double v : wave) peak = std::max(peak, std::fabs(v));
    const auto length = static_cast<std::uint32_t>(wave.size());
    return Sample{name, toPcm(wave, peak), 64, length - cycle, static_cast<std::uint32_t>(cycle)};
}

Sample makeBass() {
    // A sawtooth whose upper harmonics die away, leaving a round, full low note.
    return plucked("bass", 64, 24, 0.55, [](double brightness) {
        std::vector<double> harmonics;
        for (int n = 1; n <= 12; ++n)
            harmonics.push_back(std::exp(-(n - 1) * (0.9 - 0.7 * brightness)) / n);
        return harmonics;
    });
}

Sample makeChord() {
    // A square wave, bright at the strike and soft after, for arpeggiated chords. Its
    // 64-sample period puts it an octave below the lead; the highest arpeggio note (E-3,
    // about 330 Hz) carries harmonics up to 13 at about 4.3 kHz.
    return plucked("chord", 64, 20, 0.3, [](double brightness) {
        std::vector<double> harmonics;
        for (int n = 1; n <= 13; ++n)
            harmonics.push_back(n % 2 ? std::exp(-(n - 1) * (0.45 - 0.35 * brightness)) / n : 0.0);
        return harmonics;
    });
}

Sample makeLead() {
    // A pulse whose width sweeps 12% .. 50% and back over the loop: a moving, singing tone.
    // Eight harmonics: at the highest note, B-3 (about 980 Hz), they end near 7.8 kHz, and
    // the mixer's linear interpolation leaves no image of them below 22 kHz to fold back.
    constexpr int cycle = 32;
    constexpr int cycles = 128;  // about 3 sweeps a second at A-2
    std::vector<double> wave;
    for (int c = 0; c < cycles; ++c) {
        const double sweep = 0.5 - 0.5 * std::cos(2.0 * pi * c / cycles);  // 0..1..0
        const double width = 0.12 + 0.38 * sweep;
        std::vector<double> harmonics;
        for (int n = 1; n <= 8; ++n) harmonics.push_back(std::sin(pi * n * width) / n * std::exp(-0.12 * n));
        for (double v : cycleOf(cycle, harmonics)) wave.push_back(v);
    }
    double peak = 1e-9;
    for (double v : wave) peak = std::max(peak, std::fabs(v));
    return Sample{"lead", toPcm(wave, peak), 64, 0, static_cast<std::uint32_t>(wave.size())};
}

Sample makeBell() {
    // Partials 1, 2, 3 and an inharmonic 4.2 that fades first; 32 samples per period.
    constexpr int length = 6000;
    std::vector<double> wave(length);
    for (int i = 0; i < length; ++i) {
        const double x = 2.0 * pi * i / 32.0;
        const double t = i / 6000.0;
        wave[i] = (std::sin(x) + 0.5 * std::sin(2 * x) * std::exp(-3.0 * t) + 0.25 * std::sin(3 * x) * std::exp(-5.0 * t) +
                   0.3 * std::sin(4.2 * x) * std::exp(-12.0 * t)) *
                  std::exp(-3.5 * t) * std::min(1.0, i / 8.0);
    }
    return oneShot("bell", wave);
}

}  // namespace

std::vector<Sample> makeInstruments() {
    Sample chordSound = makeChord();
    chordSound.volume = 34;  // the chord channel cannot set volumes: its effect is the arpeggio
    return {
        makeKick(),
        makeSnare(),
        makeHat("closed hat", 0.05, 0.012),
        makeHat("open hat", 0.22, 0.07),
        makeHat("crash", 0.46, 0.2),
        makeBass(),
        chordSound,
        makeLead(),
        makeBell(),
    };
}

}  // namespace assets
