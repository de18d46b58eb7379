// PNG through libpng's simplified API, in the target's byte order and row order.
#include "platform/pictures/picture.h"

#include <png.h>

#include <cstring>

namespace platform {

bool decodePng(const std::uint8_t* bytes, std::size_t count, const PixelTarget& target) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, count)) return false;
    if (image.width != png_uint_32(target.width) || image.height != png_uint_32(target.height)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_BGRA;
    // A negative stride tells libpng the rows run bottom-up; it frees its own state either way.
    const png_int_32 stride = target.width * 4;
    return png_image_finish_read(&image, nullptr, target.pixels, target.bottomUp ? -stride : stride, nullptr) != 0;
}

}  // namespace platform
