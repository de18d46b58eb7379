// Pictures of every format come out upright: the top row at t = 1, the bottom row at t = 0.
#include "tests/textures/texture_fixture.h"
#include "tools/assets/jpeg_file.h"

#include <algorithm>

namespace {

using fixtures::Bytes;
using fixtures::Rgb;

constexpr std::uint16_t pictureId = 202;

// Each format, drawn upright: row 0 of the texture (t = 0) is the picture's bottom row.
// The 3 x 3 GIF is stretched to 4 x 4, where nearest neighbour takes source columns (and
// rows from the top) 0, 1, 1, 2.
struct OrientationCase {
    const char* what;
    Bytes picture;
    int textureWidth;
    int textureHeight;
    std::vector<int> sourceColumn;     // for each texture column
    std::vector<int> sourceRowFromTop;  // for each texture row from the top
};

void PrintTo(const OrientationCase& c, std::ostream* out) { *out << c.what; }

Rgb orientationColour(int x, int y) { return Rgb{std::uint8_t(40 * x + 1), std::uint8_t(40 * y + 1), 7}; }
fixtures::Rgba opaqueOrientationColour(int x, int y) {
    const Rgb rgb = orientationColour(x, y);
    return {rgb[0], rgb[1], rgb[2], 255};
}

class PictureOrientation : public TextureFixture, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(PictureOrientation, TopRowLandsAtTOne) {
    const OrientationCase& c = GetParam();
    installResources({{pictureId, c.picture}});
    TextureInfo info{};
    ASSERT_EQ(builder.loadFromResource(pictureId, "RT_RCDATA", info, SourceKind::Picture), 1);
    ASSERT_EQ(info.width, c.textureWidth);
    ASSERT_EQ(info.height, c.textureHeight);

    const Bytes texels = readTexture(info.textureId, GL_RGBA, c.textureWidth, c.textureHeight);
    for (int row = 0; row < c.textureHeight; ++row)  // row 0 is t = 0
        for (int column = 0; column < c.textureWidth; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            const Rgb expected =
                orientationColour(c.sourceColumn[column], c.sourceRowFromTop[c.textureHeight - 1 - row]);
            const std::uint8_t* texel = &texels[(row * c.textureWidth + column) * 4];
            EXPECT_EQ((std::array<std::uint8_t, 4>{texel[0], texel[1], texel[2], texel[3]}),
                      (std::array<std::uint8_t, 4>{expected[0], expected[1], expected[2], 255}));
        }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PictureOrientation,
    ::testing::Values(
        OrientationCase{"GifStretched3To4", fixtures::gifPicture(3, 3, orientationColour), 4, 4, {0, 1, 1, 2},
                        {0, 1, 1, 2}},
        OrientationCase{"GifAtItsSize", fixtures::gifPicture(4, 2, orientationColour), 4, 2, {0, 1, 2, 3}, {0, 1}},
        OrientationCase{"BmpAtItsSize", fixtures::bmpPicture(4, 2, orientationColour), 4, 2, {0, 1, 2, 3}, {0, 1}},
        OrientationCase{"PngAtItsSize", fixtures::pngPicture(4, 2, opaqueOrientationColour), 4, 2, {0, 1, 2, 3},
                        {0, 1}},
        OrientationCase{"PngStretched3To4", fixtures::pngPicture(3, 3, opaqueOrientationColour), 4, 4, {0, 1, 1, 2},
                        {0, 1, 1, 2}}),
    [](const auto& info) { return std::string(info.param.what); });

// A JPEG's colours are not exact: its top and bottom halves, told apart by brightness.
TEST_F(PictureOrientation, JpegTopRowLandsAtTOne) {
    assets::RgbImage image(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) std::fill(image.at(x, y), image.at(x, y) + 3, std::uint8_t(y < 8 ? 250 : 5));
    installResources({{pictureId, assets::encodeJpeg(image, 95)}});
    TextureInfo info{};
    ASSERT_EQ(builder.loadFromResource(pictureId, "RT_RCDATA", info, SourceKind::Picture), 1);
    const Bytes texels = readTexture(info.textureId, GL_RGBA, 16, 16);
    EXPECT_LT(texels[(1 * 16 + 3) * 4], 30);    // t near 0: the dark bottom
    EXPECT_GT(texels[(14 * 16 + 3) * 4], 220);  // t near 1: the bright top
}

}  // namespace
