// One loaded texture, and the number that selects how a texture is loaded.
#pragma once

#include <cstdint>

enum class SourceKind : std::int32_t {
    RecordOnly = 1,    // recorded in the record, nothing loaded
    Picture = 2,       // a picture resource, never colour-keyed
    Tga = 4,           // a TGA resource, through the temporary file
    KeyedPicture = 5,  // a picture resource, colour-keyed when keying is on
};

struct TextureInfo {
    std::uint32_t textureId;  // GL texture name; 0 until a load succeeds
    SourceKind sourceKind;    // the kind it was loaded with
    std::int32_t width;       // pixels, as uploaded
    std::int32_t height;      // pixels, as uploaded
    std::uint32_t format;     // GL_RGBA for pictures; GL_RGB or GL_RGBA for TGA images
    std::int32_t bitsPerPixel;
};
