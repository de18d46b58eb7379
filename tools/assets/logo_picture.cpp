// Logo: the intro's name in chrome-like lettering. Every pixel is either a light palette
// colour or exactly black, so the black colour key leaves no dark fringe.
#include <algorithm>
#include <cmath>

#include "tools/assets/gif_file.h"
#include "tools/assets/glyph_text.h"
#include "tools/assets/pictures.h"

namespace assets {
namespace {

constexpr int width = 190;
constexpr int height = 30;
constexpr const char* name = "MORVENHAL";
constexpr int letterSpacing = 2;    // pixels
constexpr int coverageCut = 96;     // of 255: below it a pixel is ground

// Index 0 is the ground; 1..255 run from a cool steel grey to white.
Palette metalPalette() {
    Palette palette{};
    for (int i = 1; i < 256; ++i) {
        const double t = (i - 1) / 254.0;
        palette[i] = {static_cast<std::uint8_t>(std::lround(120 + 135 * t)),
                      static_cast<std::uint8_t>(std::lround(128 + 127 * t)),
                      static_cast<std::uint8_t>(std::lround(150 + 105 * t))};
    }
    return palette;
}

// Chrome: bright sky above a sharp horizon a little above the middle, darker ground
// below it that brightens again towards the foot of the letters. v: 0 top .. 1 bottom.
double chromeAt(double v) {
    if (v < 0.46) return 1.0 - 0.5 * v / 0.46;
    return 0.2 + 0.7 * (v - 0.46) / 0.54;
}

}  // namespace

std::vector<std::uint8_t> makeLogoPicture(const Fonts& fonts) {
    TextInk ink;
    for (int pixelSize = 40; pixelSize > 8; --pixelSize) {
        ink = renderText(fonts.serifBold, pixelSize, name, letterSpacing);
        if (ink.width <= width - 4 && ink.height <= height - 4) break;
    }
    IndexedImage logo{width, height, std::vector<std::uint8_t>(width * height, 0)};
    const int left = (width - ink.width) / 2;
    const int top = (height - ink.height) / 2;
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x) {
            const int coverage = ink.at(x, y);
            if (coverage < coverageCut) continue;
            // Edges keep most of their light: a soft edge, never a dark one.
            const double shade = chromeAt((y + 0.5) / ink.height) * (0.8 + 0.2 * coverage / 255.0);
            logo.indices[(top + y) * width + left + x] =
                static_cast<std::uint8_t>(1 + std::lround(std::clamp(shade, 0.0, 1.0) * 254));
        }
    return encodeGif(logo, metalPalette());
}

}  // namespace assets
