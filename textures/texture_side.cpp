// Texture sides: the nearest power of two on a logarithmic scale, capped by the GL.
#include "textures/image_texture_builder.h"

#include <GL/gl.h>

#include <cmath>

int ImageTextureBuilder::textureSide(int side, int maxTextureSize) {
    if (side > maxTextureSize) return maxTextureSize;
    if (side < 1) return 1;
    const double exponent = std::floor(std::log(double(side)) / std::log(2.0) + 0.5);
    return 1 << static_cast<int>(exponent);
}

void ImageTextureBuilder::textureSize(int imageWidth, int imageHeight, int& width, int& height) {
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    width = textureSide(imageWidth, maxTextureSize);
    height = textureSide(imageHeight, maxTextureSize);
    // Only the width decides: a narrow texture keeps its height whatever it is.
    if (!fullSize && width > 64) {
        width /= 2;
        height /= 2;
    }
}
