// The intro's frames rendered straight through the frame function on an offscreen context, to
// compare recordings with.
#pragma once

#include "options/capture_settings.h"

#include <cstdint>
#include <vector>

// Frames 0 to count - 1 of a width x height (4:3) picture at the intro times
// k x 1000 / fps ms, rounded down, drawn in order on one context; each as B, G, R, A bytes,
// top row first. Empty when no context could be made.
std::vector<std::vector<std::uint8_t>> renderReferenceFrames(int width, int height, FrameRate fps, long long count);
