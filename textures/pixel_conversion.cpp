// Bitmap pixels to RGBA, plain or with a colour key, in one pass in memory order.
#include "textures/pixel_conversion.h"

#include <cstring>

// A pixel's four bytes read as one little-endian word: byte 0 in the low bits.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are handled as little-endian words");

namespace {

std::uint32_t swapRedAndBlue(std::uint32_t pixel) {
    return (pixel & 0x0000FF00) | (pixel >> 16 & 0xFF) | (pixel & 0xFF) << 16;
}

// Blocks of a fixed count let the compiler convert several pixels an instruction.
template <typename Convert>
void convertWords(std::uint8_t* pixels, std::size_t count, Convert convert) {
    constexpr std::size_t block = 16;
    std::size_t i = 0;
    for (; i + block <= count; i += block) {
        std::uint32_t words[block];
        std::memcpy(words, pixels + i * 4, sizeof words);
        for (std::size_t j = 0; j < block; ++j) words[j] = convert(words[j]);
        std::memcpy(pixels + i * 4, words, sizeof words);
    }
    for (; i < count; ++i) {
        std::uint32_t word;
        std::memcpy(&word, pixels + i * 4, 4);
        word = convert(word);
        std::memcpy(pixels + i * 4, &word, 4);
    }
}

}  // namespace

void convertPixelsPlain(std::uint8_t* pixels, std::size_t count) {
    convertWords(pixels, count, [](std::uint32_t w) { return swapRedAndBlue(w) | 0xFF000000u; });
}
void convertPixelsKeyed(std::uint8_t* pixels, std::size_t count, std::uint8_t keyRed, std::uint8_t keyGreen,
                        std::uint8_t keyBlue) {
    const std::uint32_t key = std::uint32_t(keyBlue) | std::uint32_t(keyGreen) << 8 | std::uint32_t(keyRed) << 16;
    // The fourth byte plays no part in the comparison.
    convertWords(pixels, count, [key](std::uint32_t w) {
        return swapRedAndBlue(w) | ((w & 0x00FFFFFF) == key ? 0 : 0xFF000000u);
    });
}
