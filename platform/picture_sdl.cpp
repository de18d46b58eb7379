// The picture service on SDL2_image: decode, report the size in HIMETRIC, draw stretched.
#include "platform/picture.h"

#include "platform/picture_screening.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>

namespace platform {

struct Picture {
    SDL_Surface* pixels;  // ARGB8888: bytes B, G, R, A in memory
};

int mulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const std::int64_t product = std::int64_t(number) * numerator;
    const std::int64_t magnitude = (std::llabs(product) + std::llabs(denominator) / 2) / std::llabs(denominator);
    const std::int64_t result = (product < 0) != (denominator < 0) ? -magnitude : magnitude;
    if (result > INT32_MAX || result < INT32_MIN) return -1;
    return static_cast<int>(result);
}

namespace {

// Takes ownership of a decoded surface; one pixel format from here on.
Picture* adopt(SDL_Surface* decoded) {
    if (!decoded) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!converted) return nullptr;
    return new Picture{converted};
}

int himetric(int pixels) { return mulDiv(pixels, himetricPerInch, screenPixelsPerInch); }

}  // namespace

Picture* decodePicture(const void* bytes, std::size_t count) {
    if (count > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    if (pictureFailsScreening(static_cast<const std::uint8_t*>(bytes), count)) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(count));
    if (!stream) return nullptr;
    return adopt(IMG_Load_RW(stream, 1));
}

// Read whole first, so that files go through the same size check as bytes in memory.
Picture* decodePictureFile(const char* path) {
    std::size_t count = 0;
    void* bytes = SDL_LoadFile(path, &count);
    if (!bytes) return nullptr;
    Picture* picture = decodePicture(bytes, count);
    SDL_free(bytes);
    return picture;
}

void releasePicture(Picture* picture) {
    if (!picture) return;
    SDL_FreeSurface(picture->pixels);
    delete picture;
}

int pictureWidthHimetric(const Picture& picture) { return himetric(picture.pixels->w); }
int pictureHeightHimetric(const Picture& picture) { return himetric(picture.pixels->h); }

void renderPicture(const Picture& picture, int width, int height, std::uint8_t* bitmap) {
    const SDL_Surface& source = *picture.pixels;
    const auto* sourceBytes = static_cast<const std::uint8_t*>(source.pixels);
    for (int row = 0; row < height; ++row) {
        // Bitmap rows run bottom-up; sample at the centre of each destination pixel.
        const int deviceRow = height - 1 - row;
        const std::int64_t sourceRow = (std::int64_t(2 * deviceRow + 1) * source.h) / (std::int64_t(2) * height);
        const std::uint8_t* sourceLine = sourceBytes + sourceRow * source.pitch;
        std::uint8_t* out = bitmap + std::size_t(row) * width * 4;
        for (int column = 0; column < width; ++column, out += 4) {
            const std::int64_t sourceColumn = (std::int64_t(2 * column + 1) * source.w) / (std::int64_t(2) * width);
            const std::uint8_t* in = sourceLine + sourceColumn * 4;
            const unsigned alpha = in[3];
            if (alpha == 255) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            } else {
                out[0] = static_cast<std::uint8_t>((in[0] * alpha + 127) / 255);
                out[1] = static_cast<std::uint8_t>((in[1] * alpha + 127) / 255);
                out[2] = static_cast<std::uint8_t>((in[2] * alpha + 127) / 255);
            }
            out[3] = 0;
        }
    }
}

}  // namespace platform
