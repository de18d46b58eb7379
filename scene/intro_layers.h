// One frame of the intro at a given intro time, and the four layers it is made of. The live
// loop, the frame tool, the benchmarks and the recorder all draw through drawIntroFrame, so the
// frame sequence exists once. Each layer depends only on the intro time it is given (ms) and on
// what setUpScene prepared.
#pragma once

#include <cstdint>

// Clears colour and depth and draws the four layers in order at intro time `time` (ms).
// Swapping or reading back the frame is the caller's.
void drawIntroFrame(std::uint32_t time);

// Darkens the frame just drawn to `level` of its brightness (1: unchanged, no GL call; 0: black),
// for a fade to black. Leaves every GL state as it found it.
void darkenFrame(float level);

// The light burst's first frame (ms): from it on every layer blends with (GL_ONE, GL_ONE).
constexpr std::uint32_t lightBurstStart = 15000;

// 0 before lightBurstStart (no GL call at all), else 1. Leaves the blend function at (GL_ONE, GL_ONE).
int drawLightBurst(std::uint32_t time);
void drawLogo(std::uint32_t time);  // the logo stands still: the same at every time
int drawWireframe(std::uint32_t time);  // always 1
int drawGreetings(std::uint32_t time);  // always 1

// The burst's quad: x and y from -1 to 1 at z 0, the whole texture upright.
void drawUnitQuad();
