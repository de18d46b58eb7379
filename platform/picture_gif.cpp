// The first image of a GIF, through giflib's record-by-record reader, into an SDL surface.
#include "platform/picture_gif.h"

#include <SDL.h>
#include <gif_lib.h>

#include <algorithm>
#include <memory>

namespace platform {
namespace {

// Decodes the first image of a GIF held in memory into an 8-bit indexed surface. giflib pulls its
// bytes through readSource, which advances a Source kept on decodeGif's stack for as long as the
// giflib handle lives. decodeGif walks the records in file order, remembering the transparent
// index, until an image descriptor hands over to firstImage and readRows. The order is fixed,
// since giflib reads forward only. The caller owns the surface returned, and a failure at any step
// gives nullptr.
struct Source {
    const std::uint8_t* next;
    std::size_t left;
};

// At the end of the data it returns fewer bytes than wanted, which giflib takes as a failed read:
// with 100 left and 255 wanted it gives 100, then 0.
int readSource(GifFileType* gif, GifByteType* out, int wanted) {
    auto* source = static_cast<Source*>(gif->UserData);
    const std::size_t count = wanted < 0 ? 0 : std::min(std::size_t(wanted), source->left);
    std::copy(source->next, source->next + count, out);
    source->next += count;
    source->left -= count;
    return static_cast<int>(count);
}

// Runs on every way out of decodeGif. The surface does not belong to giflib, so it outlives the
// handle.
struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// The rows of an interlaced image come in four passes: every 8th from row 0, every 8th from
// row 4, every 4th from row 2, every 2nd from row 1.
bool readRows(GifFileType* gif, SDL_Surface* surface) {
    const GifImageDesc& image = gif->Image;
    // Steps by pitch, not width, because SDL may pad rows: at width 5 and pitch 8, row 2 starts at
    // byte 16.
    const auto row = [surface](int y) { return static_cast<GifPixelType*>(surface->pixels) + y * surface->pitch; };
    if (!image.Interlace) {
        for (int y = 0; y < image.Height; ++y)
            if (DGifGetLine(gif, row(y), image.Width) != GIF_OK) return false;
        return true;
    }
    // Lines arrive in pass order and are stored at their final row. With 10 rows the passes fill 0
    // and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9.
    constexpr int firstRow[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = firstRow[pass]; y < image.Height; y += step[pass])
            if (DGifGetLine(gif, row(y), image.Width) != GIF_OK) return false;
    return true;
}

SDL_Surface* firstImage(GifFileType* gif, int transparentIndex) {
    const GifImageDesc& image = gif->Image;
    // The image's own colour table takes precedence over the one shared by the whole file.
    const ColorMapObject* colours = image.ColorMap ? image.ColorMap : gif->SColorMap;
    if (image.Width <= 0 || image.Height <= 0 || !colours) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.Width, image.Height, 8, SDL_PIXELFORMAT_INDEX8);
    if (!surface) return nullptr;
    SDL_Color palette[256] = {};
    const int colourCount = std::min(colours->ColorCount, 256);
    for (int i = 0; i < colourCount; ++i)
        palette[i] = {colours->Colors[i].Red, colours->Colors[i].Green, colours->Colors[i].Blue, 255};
    // Indices beyond the table show black, as entries never set.
    for (int i = colourCount; i < 256; ++i) palette[i] = {0, 0, 0, 255};
    SDL_SetPaletteColors(surface->format->palette, palette, 0, 256);
    // The key is a palette index, so another entry of the same colour stays opaque.
    if (transparentIndex != NO_TRANSPARENT_COLOR) SDL_SetColorKey(surface, SDL_TRUE, Uint32(transparentIndex));
    // An image cut short is dropped whole, and its surface must be freed here as nobody else has
    // it yet.
    if (!readRows(gif, surface)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace

SDL_Surface* decodeGif(const std::uint8_t* bytes, std::size_t count) {
    Source source{bytes, count};
    const std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, readSource, nullptr));
    if (!gif) return nullptr;
    int transparentIndex = NO_TRANSPARENT_COLOR;  // from the graphic control block before the image
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) != GIF_OK) return nullptr;
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.get()) != GIF_OK) return nullptr;
            return firstImage(gif.get(), transparentIndex);
        }
        if (record != EXTENSION_RECORD_TYPE) return nullptr;  // the trailer, before any image
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) return nullptr;
        // The block's first byte is its length and the data follows. If several control blocks
        // precede the image, the last valid one counts.
        if (code == GRAPHICS_EXT_FUNC_CODE && block) {
            GraphicsControlBlock control{};
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                transparentIndex = control.TransparentColor;
        }
        // The remaining sub-blocks must be read to their end, where block becomes null, before
        // giflib can find the next record.
        while (block)
            if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) return nullptr;
    }
}

}  // namespace platform
