// Pictures and TGA files made by the tests themselves.
#pragma once

#include <array>
#include <cstddef>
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
using Rgba = std::array<std::uint8_t, 4>;
// An 8-bit RGBA PNG, through libpng's simplified writer.
Bytes pngPicture(int width, int height, const std::function<Rgba(int x, int y)>& colour);
// A GIF of gifPicture's making moved onto a logical screen of its own size: the image at
// (left, top), the screen's background colour the palette entry backgroundIndex.
Bytes gifOnScreen(Bytes gif, int screenWidth, int screenHeight, int left, int top, std::uint8_t backgroundIndex);
// Where gifPicture's image descriptor begins: after the header and its 256-colour table.
constexpr std::size_t gifImageDescriptor = 13 + 256 * 3;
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
