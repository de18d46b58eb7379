// giflib's encoder writing into memory.
#include "tools/assets/gif_file.h"

#include <stdexcept>
#include <string>

#include <gif_lib.h>

namespace assets {
namespace {

// giflib's write callback. UserData is the pointer given to EGifOpen, here the output vector, and
// returning the full length tells giflib that everything was written.
int appendBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

void check(int result, const char* step) {
    if (result != GIF_OK) throw std::runtime_error(std::string("GIF encoding failed at ") + step);
}

}  // namespace

std::vector<std::uint8_t> encodeGif(const IndexedImage& image, const Palette& palette) {
    std::vector<std::uint8_t> bytes;
    int error = 0;
    // giflib keeps the address of bytes, so the vector must stay in place until the file is
    // closed.
    GifFileType* gif = EGifOpen(&bytes, appendBytes, &error);
    if (!gif) throw std::runtime_error("GIF encoder did not open");
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = {palette[i][0], palette[i][1], palette[i][2]};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    EGifSetGifVersion(gif, true);
    check(EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map), "screen");
    check(EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr), "image");
    // Rows go in from top to bottom, and indices must hold width x height entries.
    for (int y = 0; y < image.height; ++y)
        check(EGifPutLine(gif, const_cast<GifPixelType*>(&image.indices[y * image.width]), image.width), "line");
    // giflib has made its own copy of the table by now, so this one can go.
    GifFreeMapObject(map);
    // Closing writes the final bytes, so the vector is a complete GIF only after this call.
    check(EGifCloseFile(gif, &error), "close");
    return bytes;
}

}  // namespace assets
