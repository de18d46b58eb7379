// The picture service on SDL2_image and giflib: decode, report the size in HIMETRIC, draw stretched.
#include "platform/picture.h"

#include "platform/picture_gif.h"
#include "platform/picture_screening.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

struct Picture {
    SDL_Surface* pixels;  // RGB24 or INDEX8 as decoded (JPEG, GIF), anything else as ARGB8888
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

// Takes ownership of a decoded surface. The layouts JPEG and GIF decode to are drawn from
// directly; others are converted once to a layout with alpha.
Picture* adopt(SDL_Surface* decoded) {
    if (!decoded) return nullptr;
    if (decoded->format->format == SDL_PIXELFORMAT_RGB24 || decoded->format->format == SDL_PIXELFORMAT_INDEX8)
        return new Picture{decoded};
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!converted) return nullptr;
    return new Picture{converted};
}

int himetric(int pixels) { return mulDiv(pixels, himetricPerInch, screenPixelsPerInch); }

// What a picture's pixel leaves on a fresh, black bitmap: bytes B, G, R, 0 of a word read
// little-endian; partly transparent pixels are blended over the black.
std::uint32_t onBlack(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t alpha) {
    if (alpha != 255) {
        red = (red * alpha + 127) / 255;
        green = (green * alpha + 127) / 255;
        blue = (blue * alpha + 127) / 255;
    }
    return blue | green << 8 | red << 16;
}

// The bitmap word of every palette entry; the colour-key entry is transparent.
void paletteWords(const SDL_Surface& surface, std::uint32_t (&words)[256]) {
    const SDL_Palette* palette = surface.format->palette;
    Uint32 key = 0;
    const bool keyed = SDL_GetColorKey(const_cast<SDL_Surface*>(&surface), &key) == 0;
    for (int index = 0; index < 256; ++index) {
        if (!palette || index >= palette->ncolors) {
            words[index] = 0;
            continue;
        }
        const SDL_Color& colour = palette->colors[index];
        words[index] = keyed && Uint32(index) == key ? 0 : onBlack(colour.r, colour.g, colour.b, colour.a);
    }
}

// One bitmap row from one source row, each pixel's word made by wordOf. A row as wide as
// the source (no stretch across) is read straight through, in blocks of a fixed count that
// the compiler can draw several pixels an instruction.
template <int sourceBytesPerPixel, typename WordOf>
void drawRow(std::uint8_t* out, const std::uint8_t* line, const std::vector<std::size_t>& sourceOffset,
             bool sameWidth, WordOf wordOf) {
    const std::size_t width = sourceOffset.size();
    std::size_t column = 0;
    if (sameWidth) {
        constexpr std::size_t block = 16;
        for (; column + block <= width; column += block) {
            std::uint32_t words[block];
            for (std::size_t i = 0; i < block; ++i) words[i] = wordOf(line + (column + i) * sourceBytesPerPixel);
            std::memcpy(out + column * 4, words, sizeof words);
        }
    }
    for (; column < width; ++column) {
        const std::uint32_t word = wordOf(line + sourceOffset[column]);
        std::memcpy(out + column * 4, &word, 4);
    }
}

}  // namespace

Picture* decodePicture(const void* bytes, std::size_t count) {
    if (count > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    const PictureFormat format = screenPicture(static_cast<const std::uint8_t*>(bytes), count);
    if (format == PictureFormat::refused) return nullptr;
    if (format == PictureFormat::gif) return adopt(decodeGif(static_cast<const std::uint8_t*>(bytes), count));
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(count));
    if (!stream) return nullptr;
    // The screened format's own loader: SDL2_image's general entry would try every other
    // loader whose signature it sees anywhere in the data.
    SDL_Surface* decoded = format == PictureFormat::jpeg ? IMG_LoadJPG_RW(stream)
                           : format == PictureFormat::png ? IMG_LoadPNG_RW(stream)
                                                          : IMG_LoadBMP_RW(stream);
    SDL_RWclose(stream);
    return adopt(decoded);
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
    const Uint32 layout = source.format->format;
    std::uint32_t palette[256];
    if (layout == SDL_PIXELFORMAT_INDEX8) paletteWords(source, palette);

    // Nearest neighbour: each destination pixel takes the source pixel under its centre.
    std::vector<std::size_t> sourceOffset(static_cast<std::size_t>(width));
    for (int column = 0; column < width; ++column)
        sourceOffset[column] = std::size_t((std::int64_t(2 * column + 1) * source.w) / (std::int64_t(2) * width)) *
                               std::size_t(source.format->BytesPerPixel);

    const bool sameWidth = source.w == width;
    for (int row = 0; row < height; ++row) {
        const int deviceRow = height - 1 - row;  // bitmap rows run bottom-up
        const std::int64_t sourceRow = (std::int64_t(2 * deviceRow + 1) * source.h) / (std::int64_t(2) * height);
        const auto* line = static_cast<const std::uint8_t*>(source.pixels) + sourceRow * source.pitch;
        auto* out = bitmap + std::size_t(row) * width * 4;
        if (layout == SDL_PIXELFORMAT_RGB24)  // bytes R, G, B
            drawRow<3>(out, line, sourceOffset, sameWidth,
                       [](const std::uint8_t* in) { return std::uint32_t(in[2] | in[1] << 8 | in[0] << 16); });
        else if (layout == SDL_PIXELFORMAT_INDEX8)
            drawRow<1>(out, line, sourceOffset, sameWidth, [&palette](const std::uint8_t* in) { return palette[in[0]]; });
        else  // ARGB8888: bytes B, G, R, A
            drawRow<4>(out, line, sourceOffset, sameWidth,
                       [](const std::uint8_t* in) { return onBlack(in[2], in[1], in[0], in[3]); });
    }
}

}  // namespace platform
