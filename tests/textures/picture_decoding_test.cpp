// The picture path without GL: screening, the decode plan and its budget, stretching, the
// GIF's logical screen, large JPEGs.
#include "tests/textures/fixture_images.h"
#include "tests/textures/refusal_printing.h"
#include "textures/picture_bitmap.h"
#include "textures/picture_plan.h"
#include "textures/picture_screening.h"
#include "textures/picture_stretch.h"
#include "textures/pixel_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fixtures::Bytes;
using fixtures::Rgb;
using Pixel = std::array<std::uint8_t, 4>;

// The length stays the same, and the patch must end within bytes.
Bytes patched(Bytes bytes, std::size_t at, const Bytes& with) {
    std::copy(with.begin(), with.end(), bytes.begin() + at);
    return bytes;
}

struct ScreenCase {
    const char* what;
    Bytes bytes;
    PictureFormat format;
    std::uint32_t width;
    std::uint32_t height;
};

// Keeps GoogleTest from printing the whole parameter as raw bytes when a case fails.
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.what; }

class PictureScreening : public ::testing::TestWithParam<ScreenCase> {};

// The refusal is asserted, so a refused header ends the test before its other fields are compared.
TEST_P(PictureScreening, TellsTheFormatAndTheDeclaredSize) {
    const ScreenCase& c = GetParam();
    const PictureHeader header = screenPicture(c.bytes.data(), c.bytes.size());
    ASSERT_EQ(header.refusal, LoadRefusal::none);
    EXPECT_EQ(header.format, c.format);
    EXPECT_EQ(header.width, c.width);
    EXPECT_EQ(header.height, c.height);
}

// Each row of 9 bytes is padded to 12, so the file has 54 + 2 x 12 = 78 bytes, with the height at
// offset 22.
const Bytes bmp3x2 = fixtures::bmpPicture(3, 2, [](int, int) { return Rgb{1, 2, 3}; });

// The GIF must report its 64 x 40 screen and not the 4 x 3 image on it. FE FF FF FF at the BMP's
// height is -2, which marks rows stored top-down and has to come out as a height of 2. The core
// header, known by its size of 12, keeps its sides as 16-bit values at offsets 18 and 20, and
// those 22 bytes are enough because screening needs no pixels.
INSTANTIATE_TEST_SUITE_P(
    Formats, PictureScreening,
    ::testing::Values(
        ScreenCase{"Jpeg", fixtures::jpegPicture(24, 8, Rgb{1, 2, 3}), PictureFormat::jpeg, 24, 8},
        ScreenCase{"GifByItsLogicalScreen",
                   fixtures::gifOnScreen(fixtures::gifPicture(4, 3, Rgb{1, 2, 3}), 64, 40, 2, 2, 0),
                   PictureFormat::gif, 64, 40},
        ScreenCase{"Png", fixtures::pngPicture(7, 9, [](int, int) { return fixtures::Rgba{}; }), PictureFormat::png,
                   7, 9},
        ScreenCase{"Bmp", bmp3x2, PictureFormat::bmp, 3, 2},
        ScreenCase{"BmpStoredTopDown", patched(bmp3x2, 22, {0xFE, 0xFF, 0xFF, 0xFF}), PictureFormat::bmp, 3, 2},
        ScreenCase{"BmpOs2CoreHeader", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0, 5, 0, 6, 0},
                   PictureFormat::bmp, 5, 6}),
    [](const auto& info) { return std::string(info.param.what); });

struct PlanCase {
    const char* what;
    PictureHeader header;
    int textureWidth;
    int textureHeight;
    DecodePlan expected;
};

void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.what; }

// Three components, as in a colour JPEG; the number enters the byte count only through a
// progressive picture's coefficients.
PictureHeader jpegHeader(std::uint32_t width, std::uint32_t height, bool progressive = false) {
    return {LoadRefusal::none, PictureFormat::jpeg, width, height, 3, progressive};
}
PictureHeader gifHeader(std::uint32_t width, std::uint32_t height) {
    return {LoadRefusal::none, PictureFormat::gif, width, height, 0, false};
}

class PictureDecodePlan : public ::testing::TestWithParam<PlanCase> {};

// The expected scale is the largest of 1, 2, 4 and 8 that leaves both decoded sides no smaller
// than the texture's. A side of 1000 for a texture of 256 gives 250 at a quarter, which is too
// small, so it is halved to 500; 1024 gives exactly 256 at a quarter and passes. Divided sides
// round up, 2049 / 8 to 257. A refused plan is still filled in, so its size and byte count are
// compared as well.
TEST_P(PictureDecodePlan, PicksTheScaleAndHoldsTheBudget) {
    const PlanCase& c = GetParam();
    const DecodePlan plan = planPictureDecode(c.header, c.textureWidth, c.textureHeight);
    EXPECT_EQ(plan.refusal, c.expected.refusal);
    EXPECT_EQ(plan.width, c.expected.width);
    EXPECT_EQ(plan.height, c.expected.height);
    EXPECT_EQ(plan.scaleDenominator, c.expected.scaleDenominator);
    EXPECT_EQ(plan.bytes, c.expected.bytes);
}

// A picture decoded at exactly the texture's size is the bitmap itself and counts once: 8192 x
// 8192 x 4 bytes is 256 MiB, which the budget still admits. One more column needs a buffer of its
// own beside the bitmap, adding 8193 x 8192 x 4 = 268468224 bytes.
constexpr std::uint64_t MiB = 1 << 20;

// Bytes worked out by hand: bitmap (texture x 4) + decoded (x 4, unless it is the bitmap)
// + the coefficients a progressive JPEG keeps (blocks x 64 x 2 bytes x components).
INSTANTIATE_TEST_SUITE_P(
    Plans, PictureDecodePlan,
    ::testing::Values(
        PlanCase{"Jpeg20MegapixelsAtOneEighth", jpegHeader(5472, 3648), 256, 256,
                 {LoadRefusal::none, 684, 456, 8, 262144 + 1247616}},
        PlanCase{"JpegExactlyFourTimesTheTextureIntoTheBitmap", jpegHeader(1024, 1024), 256, 256,
                 {LoadRefusal::none, 256, 256, 4, 262144}},
        PlanCase{"JpegJustShortOfAQuarterAtOneHalf", jpegHeader(1000, 1000), 256, 256,
                 {LoadRefusal::none, 500, 500, 2, 262144 + 1000000}},
        PlanCase{"JpegOddSidesRoundedUp", jpegHeader(2049, 1025), 256, 128,
                 {LoadRefusal::none, 257, 129, 8, 131072 + 132612}},
        PlanCase{"JpegSmallerThanItsTexture", jpegHeader(190, 30), 256, 32,
                 {LoadRefusal::none, 190, 30, 1, 32768 + 22800}},
        PlanCase{"ProgressiveJpegKeepsAllItsCoefficients", jpegHeader(20000, 20000, true), 256, 256,
                 {LoadRefusal::overBudget, 2500, 2500, 8, 262144 + 25000000 + 2400000000ull}},
        PlanCase{"GifOfTheTextureSizeExactlyAtTheBudget", gifHeader(8192, 8192), 8192, 8192,
                 {LoadRefusal::none, 8192, 8192, 1, 256 * MiB}},
        PlanCase{"GifOneColumnMoreIsOverBudget", gifHeader(8193, 8192), 8192, 8192,
                 {LoadRefusal::overBudget, 8193, 8192, 1, 256 * MiB + 268468224}}),
    [](const auto& info) { return std::string(info.param.what); });

// Packs the four bytes into one number so that a single comparison covers the whole pixel. The top
// byte is widened before its shift, because 128 or more shifted by 24 does not fit in an int.
std::uint32_t word(const std::uint8_t* pixel) {
    return std::uint32_t(pixel[0]) | pixel[1] << 8 | pixel[2] << 16 | std::uint32_t(pixel[3]) << 24;
}

// Source pixels B, G, R, A: a 2 x 2 of opaque colours with one half-clear, one clear.
TEST(PictureStretch, TakesThePixelUnderEachCentreBottomRowFirstOverBlack) {
    const Bytes source{10, 20, 30, 255, 200, 100, 50, 128,   // top row
                       1, 2, 3, 255, 90, 90, 90, 0};        // bottom row
    // The fill value appears nowhere in the expected pixels, so a byte the stretch leaves
    // unwritten is noticed.
    Bytes bitmap(3 * 2 * 4, 0xEE);
    // The centres of the three target columns, 0.5, 1.5 and 2.5, times 2/3 fall at 0.33, 1 and
    // 1.67 in the source, which picks columns 0, 1 and 1. The fourth byte comes out as 0 whatever
    // the source's alpha was.
    stretchOverBlack(source.data(), 2, 2, bitmap.data(), 3, 2);
    // Columns 0, 1, 1 of the source; bitmap row 0 is the bottom row. 200 x 128 / 255 = 100.4.
    const std::vector<Pixel> expected{{1, 2, 3, 0},     {0, 0, 0, 0},     {0, 0, 0, 0},
                                      {10, 20, 30, 0},  {100, 50, 25, 0}, {100, 50, 25, 0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(word(&bitmap[i * 4]), word(expected[i].data()));
    }
}

// Both conversions work in place, turn B, G, R into R, G, B and replace the unused fourth byte, so
// the 7s must vanish. The key is given as R, G, B: 10, 20, 30 matches only the third pixel, which
// keeps its colour and gets alpha 0.
TEST(PixelConversion, PlainAndKeyedAsTables) {
    const Bytes bitmap{0, 0, 0, 7, 0, 0, 1, 7, 30, 20, 10, 0};  // B, G, R, unused
    Bytes plain = bitmap, keyed = bitmap;
    convertPixelsPlain(plain.data(), 3);
    convertPixelsKeyed(keyed.data(), 3, 10, 20, 30);
    EXPECT_EQ(plain, (Bytes{0, 0, 0, 255, 1, 0, 0, 255, 10, 20, 30, 255}));
    EXPECT_EQ(keyed, (Bytes{0, 0, 0, 255, 1, 0, 0, 255, 10, 20, 30, 0}));
}

// The bitmap pixel at column x, row y from the top, as B, G, R.
Rgb bitmapColour(const PictureBitmap& bitmap, int x, int y) {
    // Row 0 in memory is the bottom of the picture, so in a bitmap 64 high y = 0 reads row 63.
    // Swapping the first and third bytes gives the order Rgb uses elsewhere.
    const std::uint8_t* pixel = &bitmap.pixels[(std::size_t(bitmap.height - 1 - y) * bitmap.width + x) * 4];
    return {pixel[2], pixel[1], pixel[0]};
}

// 64 colours in blocks of 4 x 4 pixels.
Rgb gifColour(int x, int y) { return Rgb{std::uint8_t(100 + 8 * (x / 4)), std::uint8_t(100 + 8 * (y / 4)), 9}; }

// A 32 x 32 image at (16, 16) on a 64 x 64 screen; palette entry 0 is gifColour(0, 0).
Bytes gifOnLargerScreen() { return fixtures::gifOnScreen(fixtures::gifPicture(32, 32, gifColour), 64, 64, 16, 16, 0); }

// The screen of 64 x 64 comes out as a bitmap of the same size, so nothing is stretched and
// colours can be compared exactly.
TEST(GifLogicalScreen, ImageLandsAtItsOffsetOnTheBackground) {
    const Bytes gif = gifOnLargerScreen();
    const PictureBitmap bitmap = drawPictureBitmap(gif.data(), gif.size(), {4096, true});
    ASSERT_EQ(bitmap.refusal, LoadRefusal::none);
    ASSERT_EQ(bitmap.width, 64);
    ASSERT_EQ(bitmap.height, 64);
    const Rgb background = gifColour(0, 0);
    // The image covers 16 to 47 both ways. These points are two screen corners and the pixels just
    // left of the image, just above it and just past its lower right corner.
    for (const auto& [x, y] : {std::pair{0, 0}, {15, 40}, {48, 48}, {63, 63}, {40, 15}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_EQ(bitmapColour(bitmap, x, y), background);
    }
    // (20, 30) is pixel (4, 14) of the image, in block column 1 and row 3, so its colour is 108,
    // 124, 9.
    for (const auto& [x, y] : {std::pair{16, 16}, {47, 47}, {20, 30}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_EQ(bitmapColour(bitmap, x, y), gifColour(x - 16, y - 16));
    }
}

TEST(GifLogicalScreen, WithATransparentColourTheRestIsClearBlack) {
    Bytes gif = gifOnLargerScreen();
    // A graphic control block naming entry 1, gifColour(4, 0), transparent.
    const Bytes transparency{0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x01, 0x00};
    // The block has to come right before the image it applies to. gifOnScreen has already written
    // its fields by now, so moving the descriptor does no harm.
    gif.insert(gif.begin() + fixtures::gifImageDescriptor, transparency.begin(), transparency.end());
    const PictureBitmap bitmap = drawPictureBitmap(gif.data(), gif.size(), {4096, true});
    ASSERT_EQ(bitmap.refusal, LoadRefusal::none);
    // The background entry is 0 and the transparent one is 1, yet the area around the image is
    // black and not gifColour(0, 0): having a transparent entry at all is what changes it.
    EXPECT_EQ(bitmapColour(bitmap, 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(bitmapColour(bitmap, 20, 16), (Rgb{0, 0, 0}));  // a transparent pixel
    EXPECT_EQ(bitmapColour(bitmap, 16, 16), gifColour(0, 0));
    EXPECT_EQ(bitmapColour(bitmap, 24, 16), gifColour(8, 0));
}

// An alpha of 51 is exactly 255 / 5, so the blended values are whole numbers and no rounding
// enters the comparison.
TEST(PngAlpha, PartlyClearPixelsAreBlendedOverBlack) {
    const Bytes png = fixtures::pngPicture(2, 1, [](int x, int) {
        return x == 0 ? fixtures::Rgba{200, 100, 50, 255} : fixtures::Rgba{200, 100, 50, 51};
    });
    const PictureBitmap bitmap = drawPictureBitmap(png.data(), png.size(), {4096, true});
    ASSERT_EQ(bitmap.refusal, LoadRefusal::none);
    EXPECT_EQ(bitmapColour(bitmap, 0, 0), (Rgb{200, 100, 50}));
    EXPECT_EQ(bitmapColour(bitmap, 1, 0), (Rgb{40, 20, 10}));  // a fifth of each
}

// 20 megapixels into a texture the GL limits to 256 x 256: decoded at 1/8 and stretched.
TEST(LargeJpeg, TwentyMegapixelsBecomeATextureOfTheGlLimit) {
    const Bytes jpeg = fixtures::jpegPicture(5472, 3648, Rgb{200, 30, 90});
    const PictureBitmap bitmap = drawPictureBitmap(jpeg.data(), jpeg.size(), {256, true});
    ASSERT_EQ(bitmap.refusal, LoadRefusal::none);
    EXPECT_EQ(bitmap.width, 256);
    EXPECT_EQ(bitmap.height, 256);
    // The decoded 684 x 456 is squeezed to a square, but with a single colour the centre does not
    // depend on which source pixel is taken. The tolerance of 4 covers the JPEG's loss.
    const Rgb centre = bitmapColour(bitmap, 128, 128);
    EXPECT_NEAR(centre[0], 200, 4);
    EXPECT_NEAR(centre[1], 30, 4);
    EXPECT_NEAR(centre[2], 90, 4);
}

}  // namespace
