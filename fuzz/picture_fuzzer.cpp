// Fuzzes the picture path without GL: screening, the budget, decoding, stretching, keying.
#include "textures/picture_bitmap.h"
#include "textures/pixel_conversion.h"

#include <initializer_list>

// Keeps drawing cheap; the sizing rule is tested elsewhere.
constexpr int maxSide = 256;

// SDL keeps one error-message buffer per thread for the thread's whole life; have it made by
// a BMP its reader refuses before the first input, so the leak check does not count it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::uint8_t refusedBmp[54] = {'B', 'M'};
    refusedBmp[14] = 40;
    refusedBmp[18] = 1;
    refusedBmp[22] = 1;
    drawPictureBitmap(refusedBmp, sizeof refusedBmp, {maxSide, true});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const bool fullSize : {true, false}) {
        const PictureBitmap bitmap = drawPictureBitmap(data, size, {maxSide, fullSize});
        if (bitmap.refusal == LoadRefusal::none)
            convertPixelsKeyed(bitmap.pixels.get(), std::size_t(bitmap.width) * bitmap.height, 0, 0, 0);
    }
    return 0;
}
