// The committed pictures, decoded by the intro's own decoders: sizes, components and what they show.
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/assets/asset_files.h"
#include "tests/assets/decoded_picture.h"

namespace {

using assettest::committedAsset;
using assettest::Decoded;
using assettest::Rgb;

// Components of a baseline JPEG, from its SOF0 segment; 0 when there is none.
int jpegComponents(const std::vector<std::uint8_t>& bytes) {
    // Starts after the two-byte start marker. The bound keeps the furthest read, i + 9, inside the
    // file.
    for (std::size_t i = 2; i + 9 < bytes.size();) {
        if (bytes[i] != 0xFF) return 0;
        const int marker = bytes[i + 1];
        // Big-endian; the length counts its own two bytes but not the marker's two.
        const std::size_t length = bytes[i + 2] << 8 | bytes[i + 3];
        // The count follows marker (2), length (2), precision (1), height (2) and width (2), which
        // puts it at offset 9.
        if (marker == 0xC0) return bytes[i + 9];
        // A segment at 2 with length 16 leads to the next one at 20.
        i += 2 + length;
    }
    return 0;
}

struct PictureCase {
    const char* file;
    bool jpeg;
    int width, height;
};

void PrintTo(const PictureCase& picture, std::ostream* out) { *out << picture.file; }

class PictureFormat : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureFormat, DecodesAtItsSizeInItsFormat) {
    const PictureCase& expected = GetParam();
    const auto bytes = committedAsset(expected.file);
    // A missing file reads as empty, and the signature checks below would then run past its end.
    ASSERT_FALSE(bytes.empty());
    if (expected.jpeg) {
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 2), "\xFF\xD8");
        EXPECT_EQ(jpegComponents(bytes), 3);
    } else {
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
    }
    const Decoded picture(bytes);
    ASSERT_TRUE(picture.valid());
    EXPECT_EQ(picture.width(), expected.width);
    EXPECT_EQ(picture.height(), expected.height);
}

INSTANTIATE_TEST_SUITE_P(Assets, PictureFormat,
                         testing::Values(PictureCase{"greetings.jpg", true, 256, 256},
                                         PictureCase{"orange.jpg", true, 256, 256},
                                         PictureCase{"burst.jpg", true, 256, 256},
                                         PictureCase{"logo.gif", false, 190, 30}),
                         [](const auto& info) {
                             // The extension goes because a dot is not allowed in a test name:
                             // greetings.jpg becomes greetings.
                             const std::string file = info.param.file;
                             return file.substr(0, file.find('.'));
                         });

TEST(OrangePicture, IsOneFlatOrangeWithinTwoLevels) {
    const Decoded picture(committedAsset("orange.jpg"));
    ASSERT_TRUE(picture.valid());
    int worst = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb p = picture.at(x, y);
            // Keeps the largest error of any channel at any pixel, so a single stray texel fails
            // the test; the average would hide it.
            worst = std::max({worst, std::abs(p.r - 212), std::abs(p.g - 86), std::abs(p.b - 0)});
        }
    EXPECT_LE(worst, 2);
}

TEST(LogoPicture, LettersAreLightOnPureBlack) {
    const Decoded logo(committedAsset("logo.gif"));
    ASSERT_TRUE(logo.valid());
    int lit = 0;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x) {
            const Rgb p = logo.at(x, y);
            // Only exact black counts as ground. Everything else is lettering and must be light,
            // so the half-dark pixels of a smoothed outline fail below.
            if (p.brightest() == 0) continue;
            ++lit;
            EXPECT_GE(p.luminance(), 100.0) << "dark fringe pixel at " << x << "," << y;
            const bool border = x == 0 || y == 0 || x == logo.width() - 1 || y == logo.height() - 1;
            EXPECT_FALSE(border) << "letters touch the edge at " << x << "," << y;
        }
    const int area = logo.width() * logo.height();
    // For 190 x 30 the area is 5700, so the lit pixels must lie between 950 and 3800, both
    // excluded.
    EXPECT_GT(lit, area / 6) << "too little lettering";
    EXPECT_LT(lit, area * 2 / 3) << "too little ground";
}

// Bright pixels of one band of the greetings page, and how far they reach.
struct BandInk {
    int bright = 0;
    // Both start outside the page, so the first bright pixel replaces them. In a band without any,
    // right - left is -257 and the width check fails as well.
    int left = 256, right = -1;
    int brightestMarginLevel = 0;  // the 4 rows above and below the line
};

BandInk inkOfBand(const Decoded& page, int band) {
    BandInk ink;
    for (int row = 0; row < 32; ++row)
        for (int x = 0; x < page.width(); ++x) {
            // Bands are 32 rows high: row 4 of band 3 is page row 100.
            const Rgb p = page.at(x, band * 32 + row);
            // Rows 0 to 3 and 28 to 31 are margin, where any light counts by its brightest
            // channel; the 24 rows between hold the text, of which only clearly bright pixels
            // count, so soft edges do not widen the line.
            if (row < 4 || row >= 28) {
                ink.brightestMarginLevel = std::max(ink.brightestMarginLevel, p.brightest());
            } else if (p.luminance() > 160) {
                ++ink.bright;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
    return ink;
}

class GreetingsBand : public testing::TestWithParam<int> {};

TEST_P(GreetingsBand, HoldsOneCentredLineWithDarkMargins) {
    const Decoded page(committedAsset("greetings.jpg"));
    ASSERT_TRUE(page.valid());
    const BandInk ink = inkOfBand(page, GetParam());
    EXPECT_GT(ink.bright, 300) << "no text in band";
    EXPECT_GT(ink.right - ink.left, 120) << "line too short to be a greeting";
    // Compares the gap on the left with the gap on the right. A line from 40 to 220 has gaps of 40
    // and 35, a difference of 5, and passes.
    EXPECT_LE(std::abs(ink.left - (255 - ink.right)), 6) << "line not centred";
    EXPECT_LE(ink.brightestMarginLevel, 40) << "light in the margins between lines";
}

// The end of the range is excluded, giving bands 0 to 7, and 8 x 32 rows cover the 256 of the
// page.
INSTANTIATE_TEST_SUITE_P(Assets, GreetingsBand, testing::Range(0, 8),
                         [](const auto& info) { return "band" + std::to_string(info.param); });

TEST(GreetingsPicture, IsWhiteTextOnBlack) {
    const Decoded page(committedAsset("greetings.jpg"));
    ASSERT_TRUE(page.valid());
    int dark = 0, tinted = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const Rgb p = page.at(x, y);
            dark += p.brightest() < 24;
            // The largest difference between two channels measures colour; up to 12 levels are
            // allowed for, since JPEG does not keep greys exact.
            tinted += std::max({std::abs(p.r - p.g), std::abs(p.g - p.b), std::abs(p.r - p.b)}) > 12;
        }
    // More than 39321 of the 65536 pixels must be nearly black.
    EXPECT_GT(dark, 256 * 256 * 6 / 10);
    EXPECT_EQ(tinted, 0);
}

}  // namespace
