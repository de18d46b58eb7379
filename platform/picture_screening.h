// Checks on picture data made before the decoder sees it: what it cannot be trusted with.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Largest picture decoded, in pixels (4096 x 4096, 64 MB as 32-bit pixels): the decoder would
// otherwise allocate, and fill, whatever size a damaged or hostile header claims.
constexpr std::uint64_t maxPicturePixels = std::uint64_t(1) << 24;

enum class PictureFormat { refused, jpeg, gif, png, bmp };

// The format of data that may go to that format's decoder, told by its signature. Refused:
// data of any other format (SDL2_image 2.6.3's other loaders were found by fuzzing to leak,
// or to ask for terabytes, on damaged input) and data declaring more than maxPicturePixels
// pixels (for a GIF, in its first image, the one decoded). A header too short to tell the
// size is left to the decoder.
PictureFormat screenPicture(const std::uint8_t* bytes, std::size_t count);

}  // namespace platform
