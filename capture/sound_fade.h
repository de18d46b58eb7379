// The sound of the fade a recording of the song's whole first pass ends with, as --once ends:
// over the last second before the pass ends it falls in a straight line to silence, sample by
// sample. (The picture's fade is introSound::fadeOutLevel at the frame's time.)
#pragma once

#include <cstddef>
#include <cstdint>

// Scales `frames` interleaved stereo sample frames at `rate` Hz, the first of them sample frame
// `first` of the song, whose first pass ends at sample frame `end`.
void fadeOutSound(std::int16_t* samples, std::size_t frames, std::int64_t first, std::int64_t end, int rate);
