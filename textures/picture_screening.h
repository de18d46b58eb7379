// What picture data declares about itself, read before any decoder sees it: its format by
// signature and its size by header, so that its cost is known before anything is allocated.
#pragma once

#include "textures/load_refusal.h"

#include <cstddef>
#include <cstdint>

// The largest side taken, in pixels: the most a JPEG or GIF header can hold.
constexpr std::uint32_t maxPictureSide = 65535;

enum class PictureFormat { jpeg, gif, png, bmp };

struct PictureHeader {
    LoadRefusal refusal;  // none: the fields below hold
    PictureFormat format;
    std::uint32_t width;       // pixels; for a GIF its logical screen
    std::uint32_t height;      // pixels
    std::uint32_t components;  // JPEG: colour components of the frame
    bool progressive;          // JPEG: scans the decoder must hold whole before drawing
};

// Refused: any other format (every reader taken is code that damaged input can reach, so only
// these four are), a header cut short, a side of 0 or above maxPictureSide.
PictureHeader screenPicture(const std::uint8_t* bytes, std::size_t count);
