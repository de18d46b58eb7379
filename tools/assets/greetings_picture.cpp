// Greetings page: each line centred in its 32-pixel band, inside the band's middle 24 rows.
#include <algorithm>

#include "tools/assets/glyph_text.h"
#include "tools/assets/jpeg_file.h"
#include "tools/assets/pictures.h"

namespace assets {
namespace {

const char* const greetings[8] = {
    "greetings to Nullpoint",
    "hello to Vectorgarden",
    "a wave to Kaleidon",
    "hi to the Bitfrost crew",
    "cheers to Polyhedra",
    "salute to Lumenwave",
    "thanks to Octaglyph",
    "and all at Northfall",
};

constexpr int size = 256;       // pixels, square
constexpr int band = 32;        // rows per line
constexpr int maxInkHeight = 22;  // rows; leaves dark margins between lines after JPEG
constexpr int maxInkWidth = 244;  // columns

// The largest font size at which every line fits its box.
int fittingPixelSize(const std::string& font) {
    for (int pixelSize = 24; pixelSize > 8; --pixelSize) {
        bool fits = true;
        for (const char* line : greetings) {
            const TextInk ink = renderText(font, pixelSize, line);
            fits = fits && ink.width <= maxInkWidth && ink.height <= maxInkHeight;
        }
        if (fits) return pixelSize;
    }
    return 8;
}

}  // namespace

std::vector<std::uint8_t> makeGreetingsPicture(const Fonts& fonts) {
    RgbImage page(size, size);
    const int pixelSize = fittingPixelSize(fonts.sansBold);
    for (int line = 0; line < 8; ++line) {
        const TextInk ink = renderText(fonts.sansBold, pixelSize, greetings[line]);
        const int left = (size - ink.width) / 2;
        const int top = line * band + (band - ink.height) / 2;
        for (int y = 0; y < ink.height; ++y)
            for (int x = 0; x < ink.width; ++x) std::fill_n(page.at(left + x, top + y), 3, ink.at(x, y));
    }
    return encodeJpeg(page, 92);
}

}  // namespace assets
