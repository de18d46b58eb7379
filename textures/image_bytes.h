// Buffer sizes of images, refused when they do not fit in 32 bits.
#pragma once

#include <cstdint>

// width x height x bytesPerPixel in bytes; 0 when a factor is 0 or the product overflows 32 bits.
inline std::uint32_t imageBytes(std::uint32_t width, std::uint32_t height, std::uint32_t bytesPerPixel) {
    const std::uint64_t pixels = std::uint64_t(width) * height;
    if (pixels > UINT32_MAX) return 0;
    const std::uint64_t bytes = pixels * bytesPerPixel;
    return bytes > UINT32_MAX ? 0 : static_cast<std::uint32_t>(bytes);
}
