// Logo: the intro's name in chrome-like lettering. Every pixel is either a light palette
// colour or exactly black, so the black colour key leaves no dark fringe. The intro shows
// the logo stretched by nearest sampling to about 270 x 38 pixels: every stroke is at
// least two pixels thick here, so none falls between two screen rows or columns.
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
constexpr int letterSpacing = 1;    // pixels
constexpr double embolden = 1.0;    // pixels added to every stroke: the serif's hairlines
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

// Chrome: bright sky over the upper half, where the crossbars of H, E and A sit; the
// horizon, the darkest band, low in the letters; light again at their foot.
// v: 0 top .. 1 bottom of the lettering.
double chromeAt(double v) {
    if (v < 0.68) return 1.0 - 0.2 * v / 0.68;
    if (v < 0.84) return 0.8 - 0.4 * (v - 0.68) / 0.16;
    return 0.4 + 0.45 * (v - 0.84) / 0.16;
}

// Which pixels of the lettering are lit: the ink above the cut.
std::vector<bool> litPixels(const TextInk& ink) {
    std::vector<bool> lit(ink.coverage.size());
    for (std::size_t i = 0; i < lit.size(); ++i) lit[i] = ink.coverage[i] >= coverageCut;
    return lit;
}

// Lights, for every lit pixel that lies in no lit 2 x 2 square, the square around it
// with the most ink, so that no stroke is one pixel thin.
void thickenSinglePixelStrokes(const TextInk& ink, std::vector<bool>& lit) {
    const auto on = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < ink.width && y < ink.height && lit[y * ink.width + x];
    };
    const std::vector<bool> before = lit;
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x) {
            if (!before[y * ink.width + x]) continue;
            int bestX = -1, bestY = -1, bestInk = -1;
            bool covered = false;
            for (int sy = std::max(0, y - 1); sy <= std::min(y, ink.height - 2); ++sy)
                for (int sx = std::max(0, x - 1); sx <= std::min(x, ink.width - 2); ++sx) {
                    covered |= on(sx, sy) && on(sx + 1, sy) && on(sx, sy + 1) && on(sx + 1, sy + 1);
                    const int sum = ink.at(sx, sy) + ink.at(sx + 1, sy) + ink.at(sx, sy + 1) + ink.at(sx + 1, sy + 1);
                    if (sum > bestInk) bestInk = sum, bestX = sx, bestY = sy;
                }
            if (covered || bestX < 0) continue;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) lit[(bestY + dy) * ink.width + bestX + dx] = true;
        }
}

}  // namespace

std::vector<std::uint8_t> makeLogoPicture(const Fonts& fonts) {
    TextInk ink;
    for (int pixelSize = 40; pixelSize > 8; --pixelSize) {
        ink = renderText(fonts.serifBold, pixelSize, name, letterSpacing, embolden);
        if (ink.width <= width - 4 && ink.height <= height - 4) break;
    }
    std::vector<bool> lit = litPixels(ink);
    thickenSinglePixelStrokes(ink, lit);
    IndexedImage logo{width, height, std::vector<std::uint8_t>(width * height, 0)};
    const int left = (width - ink.width) / 2;
    const int top = (height - ink.height) / 2;
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x) {
            if (!lit[y * ink.width + x]) continue;
            // Edges keep most of their light: a soft edge, never a dark one.
            const double shade = chromeAt((y + 0.5) / ink.height) * (0.85 + 0.15 * ink.at(x, y) / 255.0);
            logo.indices[(top + y) * width + left + x] =
                static_cast<std::uint8_t>(1 + std::lround(std::clamp(shade, 0.0, 1.0) * 254));
        }
    return encodeGif(logo, metalPalette());
}

}  // namespace assets
