// Glyphs rendered with FreeType's grey-scale rasteriser, hinted, placed on one baseline.
#include "tools/assets/glyph_text.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace assets {

TextInk renderText(const std::string& fontFile, int pixelSize, const std::string& text, int spacing,
                   double embolden) {
    FT_Library library;
    if (FT_Init_FreeType(&library)) throw std::runtime_error("FreeType did not start");
    FT_Face face;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face)) throw std::runtime_error("no font " + fontFile);
    // A width of 0 tells FreeType to use the height for both.
    FT_Set_Pixel_Sizes(face, 0, pixelSize);

    // First pass: the canvas around every glyph; y grows downwards from the baseline.
    struct Placed { int x, y, width, rows; std::vector<std::uint8_t> bits; };
    std::vector<Placed> glyphs;
    int pen = 0;
    // The extremes are reversed at the start, so the first glyph with ink sets all four bounds.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    FT_UInt previous = 0;
    // Each byte is one character code; unsigned char keeps codes above 127 from turning negative.
    for (unsigned char c : text) {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        // Index 0 is both the start value and FreeType's missing glyph, so neither is kerned
        // against.
        if (previous && FT_HAS_KERNING(face)) {
            FT_Vector kerning;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning);
            // FreeType measures in 64ths of a pixel, and the shift rounds down: -64 moves the pen
            // by -1, -100 by -2.
            pen += static_cast<int>(kerning.x >> 6);
        }
        previous = index;
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT)) throw std::runtime_error("glyph failed");
        if (embolden > 0.0) {
            // Half the strength each side; the pen moves on by the added width.
            const auto strength = static_cast<FT_Pos>(embolden * 64.0);
            // The outline must be thickened before FT_Render_Glyph turns it into a bitmap. An
            // embolden of 0.5 is a strength of 32 units.
            FT_Outline_Embolden(&face->glyph->outline, strength);
            face->glyph->advance.x += strength;
        }
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) throw std::runtime_error("glyph failed");
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        // bitmap_top counts upwards from the baseline, so it is negated. A top of 12 with 15 rows
        // covers y from -12 up to but not including 3, reaching three rows below the baseline.
        Placed glyph{pen + face->glyph->bitmap_left, -face->glyph->bitmap_top, static_cast<int>(bitmap.width),
                     static_cast<int>(bitmap.rows), {}};
        // The pixels are copied out because the next FT_Load_Glyph reuses the slot. Going row by
        // row leaves out any padding that pitch adds beyond the width.
        for (unsigned row = 0; row < bitmap.rows; ++row)
            glyph.bits.insert(glyph.bits.end(), bitmap.buffer + row * bitmap.pitch,
                              bitmap.buffer + row * bitmap.pitch + bitmap.width);
        // A space has no pixels: it moves the pen but neither stretches the canvas nor is kept.
        if (glyph.width && glyph.rows) {
            left = std::min(left, glyph.x);
            top = std::min(top, glyph.y);
            right = std::max(right, glyph.x + glyph.width);
            bottom = std::max(bottom, glyph.y + glyph.rows);
            glyphs.push_back(std::move(glyph));
        }
        // Spacing follows the last glyph too, but the canvas is measured from ink, so it adds no
        // margin.
        pen += static_cast<int>(face->glyph->advance.x >> 6) + spacing;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // Second pass: overlapping glyphs keep the stronger coverage.
    TextInk ink;
    // Empty text, or text of spaces alone, returns here before the untouched bounds are
    // subtracted.
    if (glyphs.empty()) return ink;
    ink.width = right - left;
    ink.height = bottom - top;
    ink.coverage.assign(static_cast<std::size_t>(ink.width) * ink.height, 0);
    for (const Placed& glyph : glyphs)
        for (int y = 0; y < glyph.rows; ++y)
            for (int x = 0; x < glyph.width; ++x) {
                // Subtracting left and top moves the ink to the canvas origin: with top at -14, a
                // glyph at y -12 starts in row 2.
                std::uint8_t& target = ink.coverage[(glyph.y - top + y) * ink.width + (glyph.x - left + x)];
                target = std::max(target, glyph.bits[y * glyph.width + x]);
            }
    return ink;
}

}  // namespace assets
