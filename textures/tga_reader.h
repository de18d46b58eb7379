// Truevision TGA decoding from memory: true-colour images, raw (type 2) or run-length (type 10).
#pragma once

#include "textures/load_refusal.h"

#include <cstddef>
#include <cstdint>
#include <memory>

constexpr std::size_t tgaHeaderBytes = 18;

// The header fields the reader uses; the others are not read.
struct TgaHeader {
    std::uint8_t idLength;             // bytes of image ID between the header and the pixels
    std::uint8_t colourMapType;        // 1: a colour map follows the image ID
    std::uint16_t colourMapLength;     // entries
    std::uint8_t colourMapEntryBits;   // bits an entry
    std::uint8_t imageType;            // 2 raw true-colour, 10 run-length true-colour
    std::uint16_t width;               // pixels
    std::uint16_t height;              // pixels
    std::uint8_t pixelDepth;           // bits a pixel
    std::uint8_t descriptor;           // bit 5: rows stored top row first
};

// False when fewer than tgaHeaderBytes bytes are given.
bool readTgaHeader(const std::uint8_t* bytes, std::size_t count, TgaHeader& header);

inline unsigned tgaBytesPerPixel(const TgaHeader& header) { return header.pixelDepth / 8u; }

// none for type 2 or 10 with neither side 0 and 3 or 4 bytes a pixel; unknownFormat for other
// types, badHeader otherwise.
LoadRefusal screenTgaHeader(const TgaHeader& header);

// Bytes of image ID and colour map before the pixels.
std::uint64_t tgaPixelOffset(const TgaHeader& header);
// Most bytes the image ID, colour map and pixel data of an accepted header can take.
std::uint64_t tgaBodyLimit(const TgaHeader& header);
// Memory a load holds at once: the body as read, the image, and the texture-size copy when
// the texture is another size.
std::uint64_t tgaLoadBytes(const TgaHeader& header, int textureWidth, int textureHeight);

// width x height x bytesPerPixel in bytes; 0 when a factor is 0 or the product overflows 32 bits.
std::uint32_t imageBytes(std::uint32_t width, std::uint32_t height, std::uint32_t bytesPerPixel);

struct TgaPixels {
    LoadRefusal refusal;  // none, truncated, packetsOverrun or outOfMemory
    // width x height x bytes a pixel: red, green, blue (, alpha), the image's bottom row first
    std::unique_ptr<std::uint8_t[]> pixels;
};

// The pixels of an accepted header from the bytes that follow it (image ID first).
TgaPixels decodeTgaPixels(const std::uint8_t* body, std::size_t count, const TgaHeader& header);
