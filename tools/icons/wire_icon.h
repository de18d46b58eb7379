// The wireframe pocket computer drawn as an icon: a fixed three-quarter view, fitted to a square.
#pragma once

#include <cstdint>
#include <vector>

// Draws the model into the current GL context's lower-left square of size * supersample pixels
// and returns its coverage at size x size, 0 (empty) to 255 (covered), rows top down.
std::vector<std::uint8_t> renderWireCoverage(int size, int supersample);
