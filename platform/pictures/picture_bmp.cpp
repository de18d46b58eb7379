// BMP through SDL's own reader, converted into the target's byte order and row order.
#include "platform/pictures/picture.h"

#include <SDL.h>

#include <climits>
#include <cstring>

namespace platform {

bool decodeBmp(const std::uint8_t* bytes, std::size_t count, const PixelTarget& target) {
    if (count > INT_MAX) return false;
    SDL_Surface* decoded = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes, static_cast<int>(count)), 1);
    if (!decoded) return false;
    // ARGB8888 words are bytes blue, green, red, alpha in little-endian memory.
    SDL_Surface* converted =
        decoded->w == target.width && decoded->h == target.height
            ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0)
            : nullptr;
    SDL_FreeSurface(decoded);
    if (!converted) return false;
    const std::size_t rowBytes = std::size_t(target.width) * 4;
    for (int row = 0; row < target.height; ++row) {
        const int targetRow = target.bottomUp ? target.height - 1 - row : row;
        std::memcpy(target.pixels + targetRow * rowBytes,
                    static_cast<const std::uint8_t*>(converted->pixels) + std::size_t(row) * converted->pitch,
                    rowBytes);
    }
    SDL_FreeSurface(converted);
    return true;
}

}  // namespace platform
