// Screen, size, plan, decode, stretch: every step that can refuse says why.
#include "textures/picture_bitmap.h"

#include "platform/pictures/picture.h"
#include "textures/picture_plan.h"
#include "textures/picture_screening.h"
#include "textures/picture_stretch.h"

#include <cstdlib>
#include <new>

namespace {

// A picture's size is taken as a picture decoder reports it: physical, in HIMETRIC (hundredths
// of a millimetre) as a 96-dpi screen gives it, and read back in that screen's pixels.
constexpr int screenPixelsPerInch = 96;  // logical pixels per inch, across and down
constexpr int himetricPerInch = 2540;    // hundredths of a millimetre in an inch

// number x numerator / denominator on a 64-bit product, rounded to nearest with halves
// away from zero; -1 when the denominator is 0 or the result does not fit in 32 bits.
int mulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const std::int64_t product = std::int64_t(number) * numerator;
    const std::int64_t magnitude = (std::llabs(product) + std::llabs(denominator) / 2) / std::llabs(denominator);
    const std::int64_t result = (product < 0) != (denominator < 0) ? -magnitude : magnitude;
    if (result > INT32_MAX || result < INT32_MIN) return -1;
    return static_cast<int>(result);
}

// A side in pixels, reported in HIMETRIC and read back at the screen's resolution.
int screenPixels(int pixels) {
    return mulDiv(mulDiv(pixels, himetricPerInch, screenPixelsPerInch), screenPixelsPerInch, himetricPerInch);
}

bool decode(PictureFormat format, const std::uint8_t* bytes, std::size_t count, int scaleDenominator,
            const platform::PixelTarget& target) {
    switch (format) {
    case PictureFormat::jpeg: return platform::decodeJpeg(bytes, count, scaleDenominator, target);
    case PictureFormat::png: return platform::decodePng(bytes, count, target);
    case PictureFormat::gif: return platform::decodeGif(bytes, count, target);
    case PictureFormat::bmp: return platform::decodeBmp(bytes, count, target);
    }
    return false;
}

std::unique_ptr<std::uint8_t[]> pixelBuffer(int width, int height) {
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[std::size_t(width) * height * 4]);
}

PictureBitmap refused(LoadRefusal why) { return {why, 0, 0, nullptr}; }

}  // namespace

PictureBitmap drawPictureBitmap(const std::uint8_t* bytes, std::size_t count, const TextureSizing& sizing) {
    const PictureHeader header = screenPicture(bytes, count);
    if (header.refusal != LoadRefusal::none) return refused(header.refusal);
    int width = 0, height = 0;
    textureSizeFor(screenPixels(int(header.width)), screenPixels(int(header.height)), sizing.maxTextureSize,
                   sizing.fullSize, width, height);
    const DecodePlan plan = planPictureDecode(header, width, height);
    if (plan.refusal != LoadRefusal::none) return refused(plan.refusal);

    PictureBitmap bitmap{LoadRefusal::none, width, height, pixelBuffer(width, height)};
    if (!bitmap.pixels) return refused(LoadRefusal::outOfMemory);
    const std::size_t pixels = std::size_t(width) * height;
    if (plan.width == width && plan.height == height) {
        // Decoded straight into the bitmap, bottom row first.
        if (!decode(header.format, bytes, count, plan.scaleDenominator, {bitmap.pixels.get(), width, height, true}))
            return refused(LoadRefusal::corruptData);
        // JPEG pixels are opaque, and a GIF's clear ones are black already.
        if (header.format == PictureFormat::png || header.format == PictureFormat::bmp)
            blendOverBlack(bitmap.pixels.get(), pixels);
        return bitmap;
    }
    const std::unique_ptr<std::uint8_t[]> decoded = pixelBuffer(plan.width, plan.height);
    if (!decoded) return refused(LoadRefusal::outOfMemory);
    if (!decode(header.format, bytes, count, plan.scaleDenominator,
                {decoded.get(), plan.width, plan.height, false}))
        return refused(LoadRefusal::corruptData);
    stretchOverBlack(decoded.get(), plan.width, plan.height, bitmap.pixels.get(), width, height);
    return bitmap;
}
