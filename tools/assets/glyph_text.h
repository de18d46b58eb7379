// One line of text rasterised by FreeType into coverage values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// The ink of a line: a box exactly around the drawn pixels, 0 (none) .. 255 (full).
struct TextInk {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // top row first
    std::uint8_t at(int x, int y) const { return coverage[static_cast<std::size_t>(y) * width + x]; }
};

// `pixelSize` is the font's em in pixels; `spacing` adds pixels between letters;
// `embolden` thickens every stroke by that many pixels (FreeType moves the outline).
TextInk renderText(const std::string& fontFile, int pixelSize, const std::string& text, int spacing = 0,
                   double embolden = 0.0);

}  // namespace assets
