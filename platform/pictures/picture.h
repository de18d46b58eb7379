// Thin adapters over the picture decoders: JPEG through TurboJPEG, PNG through libpng's
// simplified API, GIF through giflib, BMP through SDL's own reader. What a picture may cost
// and at what size it is decoded is decided before (textures/picture_plan.h); each adapter
// only decodes into the pixels it is given.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// width x height pixels of 4 bytes, blue, green, red, alpha (straight, not premultiplied),
// rows 4 x width bytes apart; bottomUp: the picture's bottom row comes first in memory.
struct PixelTarget {
    std::uint8_t* pixels;
    int width;
    int height;
    bool bottomUp;
};

// Each is false, with the target's contents unspecified, when the data cannot be decoded or
// the decoder finds another size than the target's.

// At 1 / scaleDenominator (1, 2, 4 or 8) of its size, sides rounded up as the DCT scaling
// makes them. A JPEG cut inside its compressed data decodes what arrived.
bool decodeJpeg(const std::uint8_t* bytes, std::size_t count, int scaleDenominator, const PixelTarget& target);
bool decodePng(const std::uint8_t* bytes, std::size_t count, const PixelTarget& target);
// The whole logical screen: the first image at its offset, the rest of the screen in the
// background colour, or clear when the image has a transparent colour.
bool decodeGif(const std::uint8_t* bytes, std::size_t count, const PixelTarget& target);
bool decodeBmp(const std::uint8_t* bytes, std::size_t count, const PixelTarget& target);

}  // namespace platform
