// One draw, at set-up, with every GL state the layers use, so that the GL compiles what it
// needs for them before the music starts rather than in a frame of the running intro (Mesa
// compiles a state's shaders when it is first drawn with: 40 to 100 ms on a cold cache).
#pragma once

// Needs setUpScene done. Draws frames before and after the light burst's blend switch into
// the back buffer, waits for them, clears colour and depth, and leaves every GL state as it
// found them.
void warmUpLayerStates();
