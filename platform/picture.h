// Picture decoding and drawing for the texture builder: JPEG, PNG and BMP through SDL2_image,
// GIF through giflib.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct Picture;  // a decoded picture, owned by the caller until releasePicture

// Logical pixels per inch of the screen the picture sizes are reported for, across and down.
constexpr int screenPixelsPerInch = 96;
// Hundredths of a millimetre in an inch: the HIMETRIC unit.
constexpr int himetricPerInch = 2540;

// number x numerator / denominator on a 64-bit product, rounded to nearest with halves
// away from zero; -1 when the denominator is 0 or the result does not fit in 32 bits.
int mulDiv(int number, int numerator, int denominator);

// nullptr when the bytes (or the file) are not a picture the decoder reads, or one that
// screening keeps from it (platform/picture_screening.h).
Picture* decodePicture(const void* bytes, std::size_t count);
Picture* decodePictureFile(const char* path);
void releasePicture(Picture* picture);

// The physical size, in HIMETRIC, as a screen of screenPixelsPerInch reports it.
int pictureWidthHimetric(const Picture& picture);
int pictureHeightHimetric(const Picture& picture);

// Draws the whole picture upright, stretched nearest-neighbour to width x height, into a
// 32-bit bottom-up bitmap: 4 x width bytes a row, the picture's bottom row first, bytes
// blue, green, red and 0. Pixels the picture leaves transparent stay black, as on a fresh
// bitmap; partly transparent ones are blended over black.
void renderPicture(const Picture& picture, int width, int height, std::uint8_t* bitmap);

}  // namespace platform
