// The sound's fade: each sample frame scaled by the curve at its own place.
#include "sound/fade_out.h"

#include <cmath>

void fadeOutSound(std::int16_t* samples, std::size_t frames, int channels, std::int64_t first, std::int64_t end,
                  int rate) {
    const std::int64_t fadeFrames = std::int64_t(introSound::fadeOutLength) * rate / 1000;
    for (std::size_t i = 0; i < frames; ++i) {
        const double level = fadeOutCurve(end - (first + std::int64_t(i)), fadeFrames);
        if (level == 1.0) continue;
        for (int c = 0; c < channels; ++c) {
            std::int16_t& sample = samples[i * std::size_t(channels) + std::size_t(c)];
            sample = std::int16_t(std::lround(sample * level));
        }
    }
}
