// Turns pictures and TGA images, from resources or files, into power-of-two GL textures.
#pragma once

#include "textures/load_refusal.h"
#include "textures/texture_info.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

class ImageTextureBuilder {
public:
    ImageTextureBuilder();
    virtual ~ImageTextureBuilder();

    void setFullSize(std::uint8_t value);

    // Every load needs a current GL context; 1 on success, 0 on failure, lastRefusal says why.
    // A kind that is not a SourceKind is ignored and leaves the record alone.
    int loadFromResource(std::uint16_t id, const char* typeName, TextureInfo& info, SourceKind kind);
    // info.sourceKind must already hold the kind: the key decision reads it.
    int loadPictureResource(std::uint16_t id, const char* typeName, TextureInfo& info);
    // Keyed whenever colorKeyEnabled is on.
    int loadPictureFile(const char* path, TextureInfo& info);
    int loadTgaFile(const char* path, TextureInfo& info);
    // Through a private temporary file (platform/process/temp_file.h), gone again before returning.
    int loadViaTempFile(const void* bytes, std::size_t count, TextureInfo& info, SourceKind kind);
    int loadTgaResource(std::uint16_t id, const char* typeName, TextureInfo& info);

    void uploadTexture(const TextureInfo& info, const void* pixels);
    int textureSide(int side, int maxTextureSize);

    // Why the last load returned 0; LoadRefusal::none after a success.
    LoadRefusal lastRefusal() const { return lastRefusal_; }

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
    static int maxTextureSize();
    // Records the reason and returns 0, the failed load's result.
    int refuse(LoadRefusal why);
    int loadPictureBytes(const std::uint8_t* bytes, std::size_t count, TextureInfo& info, bool keyed);
    int loadPictureStream(std::FILE* file, TextureInfo& info);
    int loadTgaStream(std::FILE* file, TextureInfo& info);

    LoadRefusal lastRefusal_ = LoadRefusal::none;
};
