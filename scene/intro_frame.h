// One frame of the intro at a given intro time: the live loop, the frame tool, the benchmarks
// and the recorder all draw through this call, so the frame sequence exists once.
#pragma once

#include <cstdint>

// Clears colour and depth and draws the four layers in order at intro time `time` (ms).
// Swapping or reading back the frame is the caller's.
void drawIntroFrame(std::uint32_t time);
