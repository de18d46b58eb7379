// The level falls from 1, a fade length before the end, to 0 at the end.
#include "capture/sound_fade.h"

#include "sound/intro_sound.h"

#include <cmath>

void fadeOutSound(std::int16_t* samples, std::size_t frames, std::int64_t first, std::int64_t end, int rate) {
    const std::int64_t fadeFrames = std::int64_t(introSound::fadeOutLength) * rate / 1000;
    for (std::size_t i = 0; i < frames; ++i) {
        const std::int64_t left = end - (first + std::int64_t(i));
        if (left >= fadeFrames) continue;
        const double level = left <= 0 ? 0.0 : double(left) / double(fadeFrames);
        for (int c = 0; c < 2; ++c) {
            std::int16_t& sample = samples[i * 2 + std::size_t(c)];
            sample = std::int16_t(std::lround(sample * level));
        }
    }
}
