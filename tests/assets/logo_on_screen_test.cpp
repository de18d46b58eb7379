// The committed logo as the intro shows it: stretched by nearest sampling to 256 x 32
// texels, then drawn over about 270 x 38 screen pixels, again nearest.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "tests/assets/asset_files.h"
#include "tests/assets/decoded_picture.h"

namespace {

// Luminance per pixel, 0 where the colour key makes it transparent.
struct Grey {
    int width = 0, height = 0;
    std::vector<double> level;
    double at(int x, int y) const { return level[static_cast<std::size_t>(y) * width + x]; }
};

Grey decodeLogo() {
    Grey grey;
    const assettest::Decoded logo(assettest::committedAsset("logo.gif"));
    if (!logo.valid()) return grey;
    grey.width = logo.width();
    grey.height = logo.height();
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x) grey.level.push_back(logo.at(x, y).luminance());
    return grey;
}

// Nearest sampling: each target pixel takes the source pixel under its centre.
Grey nearest(const Grey& source, int width, int height) {
    Grey target{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            target.level.push_back(source.at((2 * x + 1) * source.width / (2 * width),
                                             (2 * y + 1) * source.height / (2 * height)));
    return target;
}

Grey onScreen(const Grey& logo) { return nearest(nearest(logo, 256, 32), 270, 38); }

// Lit pixels that lie in no lit 2 x 2 square: a stroke one pixel thin there.
int hairlinePixels(const Grey& picture) {
    const auto lit = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < picture.width && y < picture.height && picture.at(x, y) > 0;
    };
    int thin = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if (!lit(x, y)) continue;
            bool inSquare = false;
            for (int sy = y - 1; sy <= y; ++sy)
                for (int sx = x - 1; sx <= x; ++sx)
                    inSquare |= lit(sx, sy) && lit(sx + 1, sy) && lit(sx, sy + 1) && lit(sx + 1, sy + 1);
            thin += !inSquare;
        }
    return thin;
}

TEST(LogoOnScreen, EveryStrokeIsAtLeastTwoPixelsThick) {
    const Grey logo = decodeLogo();
    ASSERT_EQ(logo.width, 190);
    EXPECT_EQ(hairlinePixels(logo), 0) << "in the picture itself";
    EXPECT_EQ(hairlinePixels(onScreen(logo)), 0) << "at the size on screen";
}

// A one-pixel line is what the check above exists to find.
TEST(LogoOnScreen, AOnePixelLineCountsAsHairline) {
    Grey line{8, 5, std::vector<double>(40, 0.0)};
    for (int x = 1; x < 7; ++x) line.level[2 * 8 + x] = 200;
    EXPECT_EQ(hairlinePixels(line), 6);
    for (int x = 1; x < 7; ++x) line.level[3 * 8 + x] = 200;
    EXPECT_EQ(hairlinePixels(line), 0);
}

// The crossbars of H, E and A sit in the middle of the letters; the metal's darkest
// band must lie lower, where it darkens no stroke that thin.
TEST(LogoOnScreen, DarkestBandLiesBelowTheCrossbars) {
    const Grey logo = onScreen(decodeLogo());
    ASSERT_EQ(logo.height, 38);
    int top = -1, bottom = -1, darkestRow = -1;
    double darkest = 1e9;
    for (int y = 0; y < logo.height; ++y) {
        double sum = 0;
        int count = 0;
        for (int x = 0; x < logo.width; ++x)
            if (logo.at(x, y) > 0) sum += logo.at(x, y), ++count;
        if (count < 20) continue;  // serif tips only
        if (top < 0) top = y;
        bottom = y;
        if (sum / count < darkest) darkest = sum / count, darkestRow = y;
    }
    ASSERT_GE(top, 0);
    const double position = (darkestRow - top + 0.5) / (bottom - top + 1);
    EXPECT_GT(position, 0.72) << "darkest row " << darkestRow << " of lettering " << top << ".." << bottom;
}

}  // namespace
