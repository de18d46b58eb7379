// Bitmap pixels to RGBA, plain or with a colour key, in one pass in memory order.
#include "textures/pixel_conversion.h"

#include <cstring>

// A pixel's four bytes read as one little-endian word: byte 0 in the low bits.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are handled as little-endian words");

namespace {

std::uint32_t swapRedAndBlue(std::uint32_t pixel) {
    return (pixel & 0x0000FF00) | (pixel >> 16 & 0xFF) | (pixel & 0xFF) << 16;
}

}  // namespace

void convertPixelsPlain(std::uint8_t* pixels, std::size_t count) {
    for (std::uint8_t* pixel = pixels; pixel != pixels + count * 4; pixel += 4) {
        std::uint32_t word;
        std::memcpy(&word, pixel, 4);
        word = swapRedAndBlue(word) | 0xFF000000;
        std::memcpy(pixel, &word, 4);
    }
}

void convertPixelsKeyed(std::uint8_t* pixels, std::size_t count, std::uint8_t keyRed, std::uint8_t keyGreen,
                        std::uint8_t keyBlue) {
    const std::uint32_t key = std::uint32_t(keyBlue) | std::uint32_t(keyGreen) << 8 | std::uint32_t(keyRed) << 16;
    for (std::uint8_t* pixel = pixels; pixel != pixels + count * 4; pixel += 4) {
        std::uint32_t word;
        std::memcpy(&word, pixel, 4);
        const bool keyed = (word & 0x00FFFFFF) == key;  // the fourth byte plays no part
        word = swapRedAndBlue(word) | (keyed ? 0 : 0xFF000000);
        std::memcpy(pixel, &word, 4);
    }
}
