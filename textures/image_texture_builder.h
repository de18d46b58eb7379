// Turns pictures and TGA images, from resources or files, into power-of-two GL textures.
#pragma once

#include "textures/texture_info.h"

#include <cstddef>
#include <cstdint>

namespace platform {
struct Picture;
}

class ImageTextureBuilder {
public:
    ImageTextureBuilder();
    virtual ~ImageTextureBuilder();

    void setFullSize(std::uint8_t value);

    // Every load needs a current GL context; 1 on success, 0 on failure.
    int loadFromResource(std::uint16_t id, const char* typeName, TextureInfo& info, std::int32_t kind);
    // info.sourceKind must already hold the kind: the key decision reads it.
    int loadPictureResource(std::uint16_t id, const char* typeName, TextureInfo& info);
    // Keyed whenever colorKeyEnabled is on.
    int loadPictureFile(const char* path, TextureInfo& info);
    int loadTgaFile(const char* path, TextureInfo& info);
    // Through "glTEMP$$.tmp" in the current directory, removed again before returning.
    int loadViaTempFile(const void* bytes, std::size_t count, TextureInfo& info, std::int32_t kind);
    int loadTgaResource(std::uint16_t id, const char* typeName, TextureInfo& info);

    void uploadTexture(const TextureInfo& info, const void* pixels);
    int textureSide(int side, int maxTextureSize);

    // Characters a path may take, terminator included; longer paths are refused, not cut.
    static constexpr std::size_t maxPathChars = 260;

    // Settings, in declaration order.
    std::uint8_t colorKeyEnabled;
    std::uint8_t fullSize;       // 0: textures wider than 64 are halved in both sides
    std::uint8_t mipmapNearest;  // filter mode 1 with mipmaps sampled GL_LINEAR_MIPMAP_NEAREST
    std::int32_t filterMode;     // 1 linear, 2 linear mipmapped, other values nearest
    std::uint8_t keyRed;
    std::uint8_t keyGreen;
    std::uint8_t keyBlue;

private:
    // Both texture sides for an image, from GL_MAX_TEXTURE_SIZE and the fullSize halving.
    void textureSize(int imageWidth, int imageHeight, int& width, int& height);
    // Draws, converts and uploads a decoded picture; releases it whatever happens.
    int makePictureTexture(platform::Picture* picture, TextureInfo& info, bool keyed);
};
