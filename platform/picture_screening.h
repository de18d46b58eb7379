// Checks on picture data made before the decoder sees it: what it cannot be trusted with.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Largest picture decoded, in pixels (256 MB as 32-bit pixels): the decoder would otherwise
// allocate, and fill, whatever size a damaged or hostile header claims.
constexpr std::uint64_t maxPicturePixels = std::uint64_t(1) << 26;

// True when the data must not reach the decoder: JPEG, GIF, PNG or BMP data declaring more
// than maxPicturePixels pixels, or a GIF whose first image has LZW data that no encoder writes
// (SDL2_image 2.6.3's GIF reader corrupts its heap on some of it). Other data, and
// headers too short to say, are left to the decoder.
bool pictureFailsScreening(const std::uint8_t* bytes, std::size_t count);

}  // namespace platform
