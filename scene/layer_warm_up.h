// One draw, before the music starts, with every GL state the layers use that the intro's first
// frame did not, so that the GL compiles what it needs for them then rather than in a frame of
// the running intro (Mesa compiles a state's shaders when it is first drawn with, which on a cold
// shader cache stalls that frame). The first frame itself goes up without waiting: drawing it
// compiles its own.
#pragma once

#include <cstdint>

// Needs setUpScene done and the intro's first frame, at shownTime, drawn since. Draws what that
// frame did not into the back buffer: a frame after the light burst's blend switch if it came
// before it, and the fade's darkening. Waits for the drawing, clears colour and depth, and leaves
// every GL state as it found them.
void warmUpLayerStates(std::uint32_t shownTime);
