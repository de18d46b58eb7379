// The intro's music: "Morvenhal", a tune in A minor at 125 BPM.
#pragma once

#include "tools/assets/protracker_module.h"

namespace assets {

// Speed 6, tempo 125: a row is 6 ticks of 2.5 / 125 s, 0.12 s, and a 64-row pattern
// 7.68 s. The song runs 14 positions (107.5 s) and its last row jumps back to the first.
Module composeSong();

}  // namespace assets
