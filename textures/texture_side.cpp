// The builder's sizing: the pure rule of texture_sizing.h with the GL's maximum side.
#include "textures/image_texture_builder.h"

#include "textures/texture_sizing.h"

#include <GL/gl.h>

int ImageTextureBuilder::textureSide(int side, int maxTextureSize) { return nearestPowerOfTwoSide(side, maxTextureSize); }

int ImageTextureBuilder::maxTextureSize() {
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    return maxSide;
}
