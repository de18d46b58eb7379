// Fuzzes the picture path without GL: decode, size in HIMETRIC and back, draw, key.
#include "platform/picture.h"
#include "textures/pixel_conversion.h"

#include <algorithm>
#include <vector>

namespace {

// Keeps drawing cheap; the sizing rule is tested elsewhere.
constexpr int maxSide = 256;

int pixels(int himetric) {
    return platform::mulDiv(himetric, platform::screenPixelsPerInch, platform::himetricPerInch);
}

}  // namespace

// SDL keeps one error-message buffer per thread for the thread's whole life; have it made
// before the first input, so that the leak check does not count it against one.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::releasePicture(platform::decodePicture("", 0));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Picture* picture = platform::decodePicture(data, size);
    if (!picture) return 0;
    const int width = std::clamp(pixels(platform::pictureWidthHimetric(*picture)), 1, maxSide);
    const int height = std::clamp(pixels(platform::pictureHeightHimetric(*picture)), 1, maxSide);
    std::vector<std::uint8_t> bitmap(std::size_t(width) * height * 4);
    platform::renderPicture(*picture, width, height, bitmap.data());
    convertPixelsKeyed(bitmap.data(), std::size_t(width) * height, 0, 0, 0);
    platform::releasePicture(picture);
    return 0;
}
