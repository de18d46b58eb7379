// A picture as 8-bit R, G, B triples, top row first.
#pragma once

#include <cstdint>
#include <vector>

namespace assets {

struct RgbImage {
    RgbImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 3) {}
    std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 3]; }

    int width;
    int height;
    std::vector<std::uint8_t> pixels;
};

}  // namespace assets
