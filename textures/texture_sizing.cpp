// Texture sides: the nearest power of two on a logarithmic scale, capped by the GL maximum.
#include "textures/texture_sizing.h"

#include <cmath>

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
