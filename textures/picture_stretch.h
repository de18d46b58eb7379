// Decoded pixels (blue, green, red, straight alpha) into the texture's bitmap: nearest
// neighbour, as GDI's default stretch draws, over the black of a fresh bitmap.
#pragma once

#include <cstddef>
#include <cstdint>

// source: width x height pixels, top row first; bitmap: bitmapWidth x bitmapHeight, bottom
// row first. Each bitmap pixel takes the source pixel under its centre, blended over black;
// its fourth byte is then 0.
void stretchOverBlack(const std::uint8_t* source, int width, int height, std::uint8_t* bitmap, int bitmapWidth,
                      int bitmapHeight);

// The same blend in place, for pixels decoded at the bitmap's own size.
void blendOverBlack(std::uint8_t* pixels, std::size_t count);
