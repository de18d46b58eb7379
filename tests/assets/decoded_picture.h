// A committed picture decoded by the intro's own picture decoders, read by pixel as RGB.
#pragma once

#include "platform/pictures/picture.h"
#include "textures/picture_screening.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace assettest {

struct Rgb {
    int r, g, b;
    int brightest() const { return std::max({r, g, b}); }
    double luminance() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

// A JPEG or GIF at its own size, top row first; invalid when it cannot be decoded.
class Decoded {
public:
    explicit Decoded(const std::vector<std::uint8_t>& bytes) {
        const PictureHeader header = screenPicture(bytes.data(), bytes.size());
        if (header.refusal != LoadRefusal::none) return;
        const int width = int(header.width), height = int(header.height);
        std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
        const platform::PixelTarget target{pixels.data(), width, height, false};
        const bool decoded = header.format == PictureFormat::jpeg ? platform::decodeJpeg(bytes.data(), bytes.size(), 1, target)
                             : header.format == PictureFormat::gif ? platform::decodeGif(bytes.data(), bytes.size(), target)
                                                                   : false;
        if (!decoded) return;
        width_ = width;
        height_ = height;
        bgra_ = std::move(pixels);
    }
    bool valid() const { return !bgra_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const {
        const std::uint8_t* p = &bgra_[(std::size_t(y) * width_ + x) * 4];
        return {p[2], p[1], p[0]};
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> bgra_;  // blue, green, red, alpha per pixel
};

}  // namespace assettest
