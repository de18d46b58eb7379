// The builder and GL: the largest side GL takes, the power-of-two side rule capped by it, and
// the upload with clamping and the filters the settings select, one level or a mipmap chain.
#include "textures/image_texture_builder.h"

#include "textures/picture_plan.h"

#include <GL/gl.h>
#include <GL/glu.h>

int ImageTextureBuilder::maxTextureSize() {
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    return maxSide;
}

int ImageTextureBuilder::textureSide(int side, int maxTextureSize) { return nearestPowerOfTwoSide(side, maxTextureSize); }

namespace {

// Rows are tightly packed; the linear modes must read them so even for 1- and 2-pixel-wide
// GL_RGB images, without leaving the alignment changed behind them.
class TightUnpack {
public:
    TightUnpack() {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &former_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TightUnpack() { glPixelStorei(GL_UNPACK_ALIGNMENT, former_); }

private:
    GLint former_ = 4;
};

}  // namespace

void ImageTextureBuilder::uploadTexture(const TextureInfo& info, const void* pixels) {
    const GLint components = info.format == GL_RGBA ? 4 : 3;
    glBindTexture(GL_TEXTURE_2D, info.textureId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);

    const auto oneLevel = [&] {
        glTexImage2D(GL_TEXTURE_2D, 0, components, info.width, info.height, 0, info.format, GL_UNSIGNED_BYTE,
                     pixels);
    };
    const auto mipmapChain = [&] {
        gluBuild2DMipmaps(GL_TEXTURE_2D, components, info.width, info.height, info.format, GL_UNSIGNED_BYTE,
                          pixels);
    };

    if (filterMode == 1) {
        TightUnpack tight;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        if (mipmapNearest) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
            mipmapChain();
        } else {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            oneLevel();
        }
    } else if (filterMode == 2) {
        TightUnpack tight;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        mipmapChain();
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // global state, left at 1
        oneLevel();
    }
}
