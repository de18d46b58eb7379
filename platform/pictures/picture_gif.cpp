// GIF through giflib's record-by-record reader: the first image on its logical screen.
#include "platform/pictures/picture.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {
namespace {

struct Source {
    const std::uint8_t* next;
    std::size_t left;
};

int readSource(GifFileType* gif, GifByteType* out, int wanted) {
    auto* source = static_cast<Source*>(gif->UserData);
    const std::size_t count = wanted < 0 ? 0 : std::min(std::size_t(wanted), source->left);
    std::copy(source->next, source->next + count, out);
    source->next += count;
    source->left -= count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

using Word = std::uint32_t;  // bytes blue, green, red, alpha of a little-endian word
constexpr Word clear = 0;

Word opaque(const GifColorType& colour) {
    return Word(colour.Blue) | Word(colour.Green) << 8 | Word(colour.Red) << 16 | 0xFF000000u;
}

// Indices beyond the table show black, as entries never set; the transparent one is clear.
void paletteWords(const ColorMapObject& colours, int transparentIndex, Word (&words)[256]) {
    const int count = std::clamp(colours.ColorCount, 0, 256);
    for (int index = 0; index < 256; ++index)
        words[index] = index == transparentIndex ? clear : index < count ? opaque(colours.Colors[index]) : 0xFF000000u;
}

// Skips extension blocks up to the first image descriptor; the graphic control block before
// it names the transparent colour.
bool findFirstImage(GifFileType* gif, int& transparentIndex) {
    transparentIndex = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) != GIF_OK) return false;
        if (record == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) == GIF_OK;
        if (record != EXTENSION_RECORD_TYPE) return false;  // the trailer, before any image
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
        if (code == GRAPHICS_EXT_FUNC_CODE && block) {
            GraphicsControlBlock control{};
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                transparentIndex = control.TransparentColor;
        }
        while (block)
            if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    }
}

class Canvas {
public:
    explicit Canvas(const PixelTarget& target) : target_(target) {}
    void fill(Word word) {
        for (std::size_t i = 0, n = std::size_t(target_.width) * target_.height; i < n; ++i)
            std::memcpy(target_.pixels + i * 4, &word, 4);
    }
    // One image row of palette indices at screen column left, row top, clipped to the screen.
    void drawRow(int top, int left, const std::vector<GifPixelType>& indices, const Word (&palette)[256]) {
        if (top < 0 || top >= target_.height || left >= target_.width) return;
        const int row = target_.bottomUp ? target_.height - 1 - top : top;
        std::uint8_t* out = target_.pixels + std::size_t(row) * target_.width * 4;
        const int columns = std::min<int>(static_cast<int>(indices.size()), target_.width - left);
        for (int i = 0; i < columns; ++i) {
            const Word word = palette[indices[i]];
            // Transparent pixels leave the screen below them as it was.
            if (word != clear) std::memcpy(out + std::size_t(left + i) * 4, &word, 4);
        }
    }

private:
    PixelTarget target_;
};

// The rows of an interlaced image come in four passes: every 8th from row 0, every 8th from
// row 4, every 4th from row 2, every 2nd from row 1.
bool drawImage(GifFileType* gif, Canvas& canvas, const Word (&palette)[256]) {
    const GifImageDesc& image = gif->Image;
    std::vector<GifPixelType> line(std::size_t(image.Width));
    const auto readRow = [&](int y) {
        if (DGifGetLine(gif, line.data(), image.Width) != GIF_OK) return false;
        canvas.drawRow(image.Top + y, image.Left, line, palette);
        return true;
    };
    if (!image.Interlace) {
        for (int y = 0; y < image.Height; ++y)
            if (!readRow(y)) return false;
        return true;
    }
    constexpr int firstRow[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = firstRow[pass]; y < image.Height; y += step[pass])
            if (!readRow(y)) return false;
    return true;
}

}  // namespace

bool decodeGif(const std::uint8_t* bytes, std::size_t count, const PixelTarget& target) {
    Source source{bytes, count};
    const std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, readSource, nullptr));
    if (!gif || gif->SWidth != target.width || gif->SHeight != target.height) return false;
    int transparentIndex = NO_TRANSPARENT_COLOR;
    if (!findFirstImage(gif.get(), transparentIndex)) return false;
    const ColorMapObject* colours = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
    if (gif->Image.Width <= 0 || gif->Image.Height <= 0 || !colours) return false;

    Word palette[256];
    paletteWords(*colours, transparentIndex, palette);
    Canvas canvas(target);
    const bool hasBackground = gif->SColorMap && gif->SBackGroundColor < gif->SColorMap->ColorCount;
    canvas.fill(transparentIndex != NO_TRANSPARENT_COLOR || !hasBackground
                    ? clear
                    : opaque(gif->SColorMap->Colors[gif->SBackGroundColor]));
    return drawImage(gif.get(), canvas, palette);
}

}  // namespace platform
