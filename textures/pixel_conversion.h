// Bitmap pixels (blue, green, red, unused) turned into RGBA bytes in place.
#pragma once

#include <cstddef>
#include <cstdint>

// Red, green, blue, 255.
void convertPixelsPlain(std::uint8_t* pixels, std::size_t count);

// Red, green, blue, and alpha 0 where the colour equals the key, 255 elsewhere; the fourth
// byte of the bitmap plays no part, and a keyed pixel keeps its colour.
void convertPixelsKeyed(std::uint8_t* pixels, std::size_t count, std::uint8_t keyRed, std::uint8_t keyGreen,
                        std::uint8_t keyBlue);
