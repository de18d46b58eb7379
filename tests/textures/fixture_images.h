// Pictures and TGA files made by the tests themselves.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace fixtures {

using Rgb = std::array<std::uint8_t, 3>;
using Bytes = std::vector<std::uint8_t>;
// The colour of the pixel at column x, row y (row 0 at the top).
using PixelColour = std::function<Rgb(int x, int y)>;

// A GIF with at most 256 colours, lossless.
Bytes gifPicture(int width, int height, const PixelColour& colour);
Bytes gifPicture(int width, int height, Rgb colour);
// A 24-bit uncompressed BMP, rows stored bottom-up.
Bytes bmpPicture(int width, int height, const PixelColour& colour);
// A baseline JPEG of one colour.
Bytes jpegPicture(int width, int height, Rgb colour);

// An 18-byte TGA header, then whatever the body holds.
Bytes tgaFile(std::uint8_t imageType, int width, int height, std::uint8_t pixelDepth, const Bytes& body,
              std::uint8_t idLength = 0);
// Raw pixel data: each pixel stored blue, green, red (, alpha).
Bytes tgaStored(const std::vector<std::array<std::uint8_t, 4>>& rgbaPixels, int bytesPerPixel);

}  // namespace fixtures
