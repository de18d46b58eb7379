// JPEG encoding through libjpeg.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assets/rgb_image.h"

namespace assets {

// Baseline JPEG, three components without chroma subsampling, optimised Huffman
// tables and the integer DCT, so one libjpeg version always writes the same bytes.
std::vector<std::uint8_t> encodeJpeg(const RgbImage& image, int quality);

}  // namespace assets
