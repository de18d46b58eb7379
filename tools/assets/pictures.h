// The intro's four pictures, as encoded files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// Fonts come from Debian's fonts-dejavu-core at generation time.
struct Fonts {
    std::string sansBold;
    std::string serifBold;
};

// 256 x 256 JPEG: eight greeting lines, white on black, one per 32-pixel band.
std::vector<std::uint8_t> makeGreetingsPicture(const Fonts& fonts);
// 256 x 256 JPEG of one flat orange.
std::vector<std::uint8_t> makeOrangePicture();
// 256 x 256 JPEG: a white-blue centre with rays fading into dark blue.
std::vector<std::uint8_t> makeBurstPicture();
// 190 x 30 GIF89a: light metallic lettering on pure black.
std::vector<std::uint8_t> makeLogoPicture(const Fonts& fonts);

}  // namespace assets
