// A committed picture decoded by SDL2_image and converted to RGB24, read by pixel.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace assettest {

struct Rgb {
    int r, g, b;
    int brightest() const { return std::max({r, g, b}); }
    double luminance() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

// A decoded picture converted to RGB24, read by pixel.
class Decoded {
public:
    explicit Decoded(const std::vector<std::uint8_t>& bytes) {
        SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        SDL_Surface* decoded = IMG_Load_RW(source, 1);
        if (decoded) {
            surface_.reset(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGB24, 0));
            SDL_FreeSurface(decoded);
        }
    }
    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgb at(int x, int y) const {
        const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 3;
        return {p[0], p[1], p[2]};
    }

private:
    struct Free { void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); } };
    std::unique_ptr<SDL_Surface, Free> surface_;
};

}  // namespace assettest
