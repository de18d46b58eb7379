// A picture's bytes drawn into the bitmap its texture is made from, without GL: screened,
// sized, decoded within the budget, stretched when the decoded size is not the texture's.
#pragma once

#include "textures/load_refusal.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct TextureSizing {
    int maxTextureSize;  // GL_MAX_TEXTURE_SIZE
    bool fullSize;       // the builder's setting: off halves textures wider than 64
};

struct PictureBitmap {
    LoadRefusal refusal;  // none: the rest holds
    int width;            // texture pixels
    int height;
    // width x height pixels, bottom row first, bytes blue, green, red and a fourth byte that
    // the pixel conversion ignores.
    std::unique_ptr<std::uint8_t[]> pixels;
};

PictureBitmap drawPictureBitmap(const std::uint8_t* bytes, std::size_t count, const TextureSizing& sizing);
