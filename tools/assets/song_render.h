// A module rendered as the intro plays it (libmikmod's software mixer at 44,100 Hz,
// stereo, 16 bits, interpolated), from its start up to where it loops.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assets/sound_measures.h"

namespace assets {

constexpr int songRate = 44100;  // Hz

// `heard` lists the channels left on, the others muted; empty hears them all. The
// render ends where the song jumps back to an earlier position, or after 200 s.
// Empty when libmikmod does not load the module.
StereoSamples renderSong(const std::vector<std::uint8_t>& module, const std::vector<int>& heard = {});

}  // namespace assets
