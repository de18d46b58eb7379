// Nearest-neighbour stretching and blending over black, on pixels as little-endian words.
#include "textures/picture_stretch.h"

#include <cstring>
#include <vector>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are handled as little-endian words");

namespace {

// Bytes blue, green, red, alpha in; blue, green, red, 0 out, each colour scaled by alpha / 255.
std::uint32_t overBlack(std::uint32_t word) {
    const std::uint32_t alpha = word >> 24;
    if (alpha == 255) return word & 0x00FFFFFF;
    const auto scaled = [alpha](std::uint32_t colour) { return (colour * alpha + 127) / 255; };
    return scaled(word & 0xFF) | scaled(word >> 8 & 0xFF) << 8 | scaled(word >> 16 & 0xFF) << 16;
}

// The source index under the centre of each of count destination pixels over size sources.
std::vector<int> nearest(int count, int size) {
    std::vector<int> index(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) index[i] = int((std::int64_t(2 * i + 1) * size) / (std::int64_t(2) * count));
    return index;
}

}  // namespace

void stretchOverBlack(const std::uint8_t* source, int width, int height, std::uint8_t* bitmap, int bitmapWidth,
                      int bitmapHeight) {
    const std::vector<int> column = nearest(bitmapWidth, width);
    const std::vector<int> sourceRow = nearest(bitmapHeight, height);
    for (int row = 0; row < bitmapHeight; ++row) {
        const int deviceRow = bitmapHeight - 1 - row;  // bitmap rows run bottom-up
        const std::uint8_t* line = source + std::size_t(sourceRow[deviceRow]) * width * 4;
        std::uint8_t* out = bitmap + std::size_t(row) * bitmapWidth * 4;
        for (int x = 0; x < bitmapWidth; ++x) {
            std::uint32_t word;
            std::memcpy(&word, line + std::size_t(column[x]) * 4, 4);
            word = overBlack(word);
            std::memcpy(out + std::size_t(x) * 4, &word, 4);
        }
    }
}

void blendOverBlack(std::uint8_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t word;
        std::memcpy(&word, pixels + i * 4, 4);
        word = overBlack(word);
        std::memcpy(pixels + i * 4, &word, 4);
    }
}
