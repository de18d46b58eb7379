// GIF89a encoding through giflib.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace assets {

using Palette = std::array<std::array<std::uint8_t, 3>, 256>;  // R, G, B

// A picture of palette indices, top row first.
struct IndexedImage {
    int width;
    int height;
    std::vector<std::uint8_t> indices;
};

// One image, one global 256-colour table, no transparency.
std::vector<std::uint8_t> encodeGif(const IndexedImage& image, const Palette& palette);

}  // namespace assets
