// The texture's sides, and the decode size and the memory estimate of one picture load.
#include "textures/picture_plan.h"

#include <cmath>
#include <initializer_list>

int nearestPowerOfTwoSide(int side, int maxTextureSize) {
    if (side > maxTextureSize) return maxTextureSize;
    if (side < 1) return 1;
    const double exponent = std::floor(std::log(double(side)) / std::log(2.0) + 0.5);
    return 1 << static_cast<int>(exponent);
}

void textureSizeFor(int imageWidth, int imageHeight, int maxTextureSize, bool fullSize, int& width, int& height) {
    width = nearestPowerOfTwoSide(imageWidth, maxTextureSize);
    height = nearestPowerOfTwoSide(imageHeight, maxTextureSize);
    // Only the width decides: a narrow texture keeps its height whatever it is.
    if (!fullSize && width > 64) {
        width /= 2;
        height /= 2;
    }
}

namespace {

std::uint64_t scaledSide(std::uint32_t side, int denominator) { return (side + denominator - 1) / denominator; }

// What the decoder holds besides the pixels it delivers.
std::uint64_t decoderBytes(const PictureHeader& header) {
    const std::uint64_t pixels = std::uint64_t(header.width) * header.height;
    switch (header.format) {
    case PictureFormat::jpeg: {
        if (!header.progressive) return 0;
        // Every DCT coefficient of the whole picture, 2 bytes each, whatever the output scale.
        const std::uint64_t blocks = scaledSide(header.width, 8) * scaledSide(header.height, 8);
        return blocks * 64 * 2 * header.components;
    }
    case PictureFormat::bmp: return pixels * 8;  // SDL's surface as read, then as converted
    case PictureFormat::gif:
    case PictureFormat::png: return 0;  // row by row into the delivered pixels
    }
    return 0;
}

}  // namespace

DecodePlan planPictureDecode(const PictureHeader& header, int textureWidth, int textureHeight) {
    int denominator = 1;
    if (header.format == PictureFormat::jpeg)
        for (const int candidate : {8, 4, 2})
            if (scaledSide(header.width, candidate) >= std::uint64_t(textureWidth) &&
                scaledSide(header.height, candidate) >= std::uint64_t(textureHeight)) {
                denominator = candidate;
                break;
            }
    const std::uint64_t width = scaledSide(header.width, denominator);
    const std::uint64_t height = scaledSide(header.height, denominator);
    const std::uint64_t bitmap = std::uint64_t(textureWidth) * textureHeight * 4;
    const bool direct = width == std::uint64_t(textureWidth) && height == std::uint64_t(textureHeight);
    const std::uint64_t bytes = bitmap + (direct ? 0 : width * height * 4) + decoderBytes(header);
    return {bytes > decodeBudgetBytes ? LoadRefusal::overBudget : LoadRefusal::none, int(width), int(height),
            denominator, bytes};
}
