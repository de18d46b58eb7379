// The physical size a picture decoder reports, in HIMETRIC (hundredths of a millimetre), as a
// 96-dpi screen reports it, and the conversion back to screen pixels.
#pragma once

#include <cstdint>
#include <cstdlib>

// Logical pixels per inch of the screen the picture sizes are reported for, across and down.
constexpr int screenPixelsPerInch = 96;
// Hundredths of a millimetre in an inch: the HIMETRIC unit.
constexpr int himetricPerInch = 2540;

// number x numerator / denominator on a 64-bit product, rounded to nearest with halves
// away from zero; -1 when the denominator is 0 or the result does not fit in 32 bits.
inline int mulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const std::int64_t product = std::int64_t(number) * numerator;
    const std::int64_t magnitude = (std::llabs(product) + std::llabs(denominator) / 2) / std::llabs(denominator);
    const std::int64_t result = (product < 0) != (denominator < 0) ? -magnitude : magnitude;
    if (result > INT32_MAX || result < INT32_MIN) return -1;
    return static_cast<int>(result);
}

// A side in pixels, reported in HIMETRIC and read back at the screen's resolution.
inline int screenPixels(int pixels) {
    return mulDiv(mulDiv(pixels, himetricPerInch, screenPixelsPerInch), screenPixelsPerInch, himetricPerInch);
}
