// The module's instruments, synthesised: drums, bass, chord, lead and bell.
#pragma once

#include <vector>

#include "tools/assets/protracker_module.h"

namespace assets {

// Sample numbers in the module.
enum Instrument : std::uint8_t {
    kick = 1,
    snare,
    closedHat,
    openHat,
    crash,
    bass,
    chord,
    lead,
    bell,
};

// Sample 1 first, in the order of Instrument. Drums are tuned to sound right at C-3;
// the pitched ones play "C" at every C (their cycles are 32 or 64 samples long).
std::vector<Sample> makeInstruments();

}  // namespace assets
