// GIF decoding through giflib, for the picture service (SDL2_image 2.6.3's GIF reader
// corrupts its heap on some damaged files).
#pragma once

#include <cstddef>
#include <cstdint>

struct SDL_Surface;

namespace platform {

// The first image of the GIF as an 8-bit paletted surface, its transparent colour as the
// surface's colour key; nullptr when the data does not hold a whole first image.
SDL_Surface* decodeGif(const std::uint8_t* bytes, std::size_t count);

}  // namespace platform
