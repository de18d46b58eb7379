// Truevision TGA decoding from memory: true-colour images, raw (type 2) or run-length (type 10).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

constexpr std::size_t tgaHeaderBytes = 18;

// The header fields the reader uses; the others are not read.
struct TgaHeader {
    std::uint8_t idLength;    // bytes of image ID between the header and the pixels
    std::uint8_t imageType;   // 2 raw true-colour, 10 run-length true-colour
    std::uint16_t width;      // pixels
    std::uint16_t height;     // pixels
    std::uint8_t pixelDepth;  // bits a pixel
};

// False when fewer than tgaHeaderBytes bytes are given.
bool readTgaHeader(const std::uint8_t* bytes, std::size_t count, TgaHeader& header);

inline unsigned tgaBytesPerPixel(const TgaHeader& header) { return header.pixelDepth / 8u; }

// Type 2 or 10, neither side 0, 3 or 4 bytes a pixel.
bool tgaHeaderAccepted(const TgaHeader& header);

// Most bytes the image ID and pixel data of an accepted header can take.
std::uint64_t tgaBodyLimit(const TgaHeader& header);

// The pixels of an accepted header from the bytes that follow it (image ID first): rows in
// file order, red, green, blue (, alpha) bytes, width x height x bytes a pixel in all.
// nullptr when the data ends early, a packet reaches past the last pixel, or the buffer
// cannot be had.
std::unique_ptr<std::uint8_t[]> decodeTgaPixels(const std::uint8_t* body, std::size_t count,
                                                const TgaHeader& header);
