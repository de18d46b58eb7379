// Bitmap pixels to RGBA, plain or with a colour key, in one pass in memory order.
#include "textures/pixel_conversion.h"

void convertPixelsPlain(std::uint8_t* pixels, std::size_t count) {
    for (std::uint8_t* pixel = pixels; pixel != pixels + count * 4; pixel += 4) {
        const std::uint8_t blue = pixel[0];
        pixel[0] = pixel[2];
        pixel[2] = blue;
        pixel[3] = 255;
    }
}

void convertPixelsKeyed(std::uint8_t* pixels, std::size_t count, std::uint8_t keyRed, std::uint8_t keyGreen,
                        std::uint8_t keyBlue) {
    for (std::uint8_t* pixel = pixels; pixel != pixels + count * 4; pixel += 4) {
        const std::uint8_t blue = pixel[0], green = pixel[1], red = pixel[2];
        pixel[0] = red;
        pixel[2] = blue;
        pixel[3] = (red == keyRed && green == keyGreen && blue == keyBlue) ? 0 : 255;
    }
}
