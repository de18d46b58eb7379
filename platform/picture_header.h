// The size a picture declares in its header, read before the decoder allocates for it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Largest picture decoded, in pixels (256 MB as 32-bit pixels): the decoder would otherwise
// allocate, and fill, whatever size a damaged or hostile header claims.
constexpr std::uint64_t maxPicturePixels = std::uint64_t(1) << 26;

// True when JPEG, GIF, PNG or BMP data declares more than maxPicturePixels pixels. Data of
// other formats, or a header too short to say, is left to the decoder.
bool declaresOversizedPicture(const std::uint8_t* bytes, std::size_t count);

}  // namespace platform
