// One flat orange, the wireframe model's colour.
#include "tools/assets/jpeg_file.h"
#include "tools/assets/pictures.h"

namespace assets {

// Fills a 256 x 256 image with the same red, green and blue bytes in every pixel and returns it as
// a JPEG of quality 90.
std::vector<std::uint8_t> makeOrangePicture() {
    RgbImage picture(256, 256);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* pixel = picture.at(x, y);
            pixel[0] = 212;
            pixel[1] = 86;
            pixel[2] = 0;
        }
    return encodeJpeg(picture, 90);
}

}  // namespace assets
