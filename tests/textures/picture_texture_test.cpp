// Pictures from resources and files: sizes, the record, the colour key, orientation, kinds.
#include "tests/textures/texture_fixture.h"

#include <sys/stat.h>

#include <cstring>

namespace {

using fixtures::Bytes;
using fixtures::Rgb;

constexpr std::uint16_t pictureId = 201;

bool sameRecord(const TextureInfo& a, const TextureInfo& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct SizeCase {
    const char* what;
    bool jpeg;
    int width;
    int height;
    std::uint8_t fullSize;
    int textureWidth;
    int textureHeight;
};

class PictureSizeTest : public TextureFixture, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PictureSizeTest, BecomesAPowerOfTwoRgbaTexture) {
    const SizeCase& c = GetParam();
    const Rgb grey{90, 90, 90};
    installResources({{pictureId, c.jpeg ? fixtures::jpegPicture(c.width, c.height, grey)
                                         : fixtures::gifPicture(c.width, c.height, grey)}});
    builder.setFullSize(c.fullSize);
    TextureInfo info{};

    ASSERT_EQ(builder.loadFromResource(pictureId, "RT_RCDATA", info, KeyedPicture), 1);

    EXPECT_EQ(info.sourceKind, KeyedPicture);
    EXPECT_EQ(info.width, c.textureWidth);
    EXPECT_EQ(info.height, c.textureHeight);
    EXPECT_EQ(info.bitsPerPixel, 32);
    EXPECT_EQ(info.format, GLenum(GL_RGBA));
    EXPECT_TRUE(glIsTexture(info.textureId));
    GLint uploadedWidth = 0, uploadedHeight = 0;
    glBindTexture(GL_TEXTURE_2D, info.textureId);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &uploadedWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &uploadedHeight);
    EXPECT_EQ(uploadedWidth, c.textureWidth);
    EXPECT_EQ(uploadedHeight, c.textureHeight);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureSizeTest,
                         ::testing::Values(SizeCase{"LogoGif", false, 190, 30, 1, 256, 32},
                                           SizeCase{"Jpeg256", true, 256, 256, 1, 256, 256},
                                           SizeCase{"HalvedJpeg256", true, 256, 256, 0, 128, 128},
                                           SizeCase{"Halved128x16", false, 128, 16, 0, 64, 8},
                                           SizeCase{"Narrow64x512Kept", false, 64, 512, 0, 64, 512},
                                           SizeCase{"Width90StaysAt64", false, 90, 8, 0, 64, 8},
                                           SizeCase{"Width91Halved", false, 91, 6, 0, 64, 4}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(TextureFixture, PictureSideAboveTheGlMaximumBecomesTheMaximum) {
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    installResources({{pictureId, fixtures::gifPicture(1, maxTextureSize + 1, Rgb{1, 2, 3})}});
    TextureInfo info{};

    ASSERT_EQ(builder.loadFromResource(pictureId, "RT_RCDATA", info, Picture), 1);

    EXPECT_EQ(info.width, 1);
    EXPECT_EQ(info.height, maxTextureSize);
}

// Black, the colour nearest to it, another colour, white: one pixel each in a row.
const std::vector<Rgb> keyRow{{0, 0, 0}, {1, 0, 0}, {10, 20, 30}, {255, 255, 255}};

enum class Route { ResourceKind2, ResourceKind5, FileKind2, FileKind5, TempFileKind2 };

struct KeyCase {
    const char* what;
    Route route;
    std::uint8_t colorKeyEnabled;
    Rgb key;
    std::array<std::uint8_t, 4> alphas;
};

class ColourKeyTest : public TextureFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ColourKeyTest, SetsAlphaAndKeepsEveryColour) {
    const KeyCase& c = GetParam();
    const Bytes gif = fixtures::gifPicture(4, 1, [](int x, int) { return keyRow[x]; });
    builder.colorKeyEnabled = c.colorKeyEnabled;
    builder.keyRed = c.key[0];
    builder.keyGreen = c.key[1];
    builder.keyBlue = c.key[2];
    TextureInfo info{};
    int loaded = 0;
    switch (c.route) {
    case Route::ResourceKind2:
    case Route::ResourceKind5:
        installResources({{pictureId, gif}});
        loaded = builder.loadFromResource(pictureId, "RT_RCDATA", info,
                                          c.route == Route::ResourceKind2 ? Picture : KeyedPicture);
        break;
    case Route::FileKind2:
    case Route::FileKind5:
        info.sourceKind = c.route == Route::FileKind2 ? Picture : KeyedPicture;
        loaded = builder.loadPictureFile(writeFile("key.gif", gif).c_str(), info);
        break;
    case Route::TempFileKind2:
        loaded = builder.loadViaTempFile(gif.data(), gif.size(), info, Picture);
        break;
    }
    ASSERT_EQ(loaded, 1);
    ASSERT_EQ(info.width, 4);
    ASSERT_EQ(info.height, 1);

    const Bytes texels = readTexture(info.textureId, GL_RGBA, 4, 1);
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(texels[x * 4 + 0], keyRow[x][0]);
        EXPECT_EQ(texels[x * 4 + 1], keyRow[x][1]);
        EXPECT_EQ(texels[x * 4 + 2], keyRow[x][2]);
        EXPECT_EQ(texels[x * 4 + 3], c.alphas[x]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Routes, ColourKeyTest,
    ::testing::Values(KeyCase{"ResourceKind5Keyed", Route::ResourceKind5, 1, {0, 0, 0}, {0, 255, 255, 255}},
                      KeyCase{"ResourceKind2NeverKeyed", Route::ResourceKind2, 1, {0, 0, 0}, {255, 255, 255, 255}},
                      KeyCase{"ResourceKind5KeyOff", Route::ResourceKind5, 0, {0, 0, 0}, {255, 255, 255, 255}},
                      KeyCase{"ResourceKind5OtherKey", Route::ResourceKind5, 1, {10, 20, 30}, {255, 255, 0, 255}},
                      KeyCase{"FileKind2Keyed", Route::FileKind2, 1, {0, 0, 0}, {0, 255, 255, 255}},
                      KeyCase{"FileKind5Keyed", Route::FileKind5, 1, {0, 0, 0}, {0, 255, 255, 255}},
                      KeyCase{"FileKeyOff", Route::FileKind2, 0, {0, 0, 0}, {255, 255, 255, 255}},
                      KeyCase{"TempFileKind2Keyed", Route::TempFileKind2, 1, {0, 0, 0}, {0, 255, 255, 255}}),
    [](const auto& info) { return std::string(info.param.what); });

// A 3 x 3 picture of nine colours stretched to 4 x 4: nearest neighbour takes source
// columns (and rows from the top) 0, 1, 1, 2.
TEST_F(TextureFixture, PictureIsDrawnUprightAndStretchedWithItsTopRowAtTOne) {
    const auto colour = [](int x, int y) { return Rgb{std::uint8_t(40 * x + 1), std::uint8_t(40 * y + 1), 7}; };
    installResources({{pictureId, fixtures::gifPicture(3, 3, colour)}});
    TextureInfo info{};
    ASSERT_EQ(builder.loadFromResource(pictureId, "RT_RCDATA", info, Picture), 1);
    ASSERT_EQ(info.width, 4);
    ASSERT_EQ(info.height, 4);

    const Bytes texels = readTexture(info.textureId, GL_RGBA, 4, 4);
    const int nearest[4] = {0, 1, 1, 2};
    for (int row = 0; row < 4; ++row)      // row 0 is t = 0
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            const Rgb expected = colour(nearest[column], nearest[3 - row]);
            const std::uint8_t* texel = &texels[(row * 4 + column) * 4];
            EXPECT_EQ((Rgb{texel[0], texel[1], texel[2]}), expected);
        }
}

// A BMP decodes to yet another layout; it must come out the same way up, with every colour.
TEST_F(TextureFixture, BmpPictureLoadsUprightLikeAnyOther) {
    const auto colour = [](int x, int y) { return Rgb{std::uint8_t(100 + x), std::uint8_t(50 + y), 9}; };
    installResources({{pictureId, fixtures::bmpPicture(4, 2, colour)}});
    TextureInfo info{};
    ASSERT_EQ(builder.loadFromResource(pictureId, "RT_RCDATA", info, Picture), 1);
    ASSERT_EQ(info.width, 4);
    ASSERT_EQ(info.height, 2);

    const Bytes texels = readTexture(info.textureId, GL_RGBA, 4, 2);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column) {
            const std::uint8_t* texel = &texels[(row * 4 + column) * 4];
            const Rgb expected = colour(column, 1 - row);
            EXPECT_EQ((std::array<std::uint8_t, 4>{texel[0], texel[1], texel[2], texel[3]}),
                      (std::array<std::uint8_t, 4>{expected[0], expected[1], expected[2], 255}));
        }
}

// The transparent colour of a GIF is not drawn: those pixels stay black, as on a fresh
// bitmap, and the black key then makes them clear.
TEST_F(TextureFixture, TransparentGifPixelsAreLeftBlack) {
    Bytes gif = fixtures::gifPicture(2, 1, [](int x, int) { return x == 0 ? Rgb{200, 100, 50} : Rgb{10, 20, 30}; });
    // A graphic control extension naming palette entry 1, (10, 20, 30), transparent, just
    // before the image descriptor that follows the 256-colour table.
    const Bytes transparency{0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x01, 0x00};
    gif.insert(gif.begin() + 13 + 256 * 3, transparency.begin(), transparency.end());
    installResources({{pictureId, gif}});
    TextureInfo info{};

    ASSERT_EQ(builder.loadFromResource(pictureId, "RT_RCDATA", info, KeyedPicture), 1);

    EXPECT_EQ(readTexture(info.textureId, GL_RGBA, 2, 1), (Bytes{200, 100, 50, 255, 0, 0, 0, 0}));
}

TEST_F(TextureFixture, KindOneIsRecordedAndLoadsNothing) {
    installResources({{pictureId, fixtures::gifPicture(4, 4, Rgb{1, 2, 3})}});
    TextureInfo info{5, 0, 6, 7, 8, 9};
    const GLuint before = nextTextureName();

    EXPECT_EQ(builder.loadFromResource(pictureId, "RT_RCDATA", info, 1), 0);

    EXPECT_TRUE(sameRecord(info, TextureInfo{5, 1, 6, 7, 8, 9}));
    EXPECT_EQ(nextTextureName(), before + 1);
}

TEST_F(TextureFixture, UnknownKindsLeaveTheRecordAsItWas) {
    installResources({{pictureId, fixtures::gifPicture(4, 4, Rgb{1, 2, 3})}});
    for (const std::int32_t kind : {3, 0, -1, 6}) {
        SCOPED_TRACE(kind);
        const TextureInfo former{5, 2, 6, 7, 8, 9};
        TextureInfo info = former;
        const GLuint before = nextTextureName();
        EXPECT_EQ(builder.loadFromResource(pictureId, "RT_RCDATA", info, kind), 0);
        EXPECT_TRUE(sameRecord(info, former));
        EXPECT_EQ(nextTextureName(), before + 1);
    }
}

TEST_F(TextureFixture, FailedPictureLoadsKeepTheRecordAndGenerateNoName) {
    const Bytes notAPicture{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    installResources({{pictureId, notAPicture}, {pictureId + 1, {}}});
    struct Load {
        const char* what;
        std::uint16_t id;
        const char* typeName;
    };
    for (const Load& load : {Load{"not a picture", pictureId, "RT_RCDATA"}, Load{"empty", pictureId + 1, "RT_RCDATA"},
                             Load{"missing id", pictureId + 2, "RT_RCDATA"}, Load{"other type", pictureId, "RCDATA"}}) {
        SCOPED_TRACE(load.what);
        TextureInfo info{5, 0, 6, 7, 8, 9};
        const GLuint before = nextTextureName();
        EXPECT_EQ(builder.loadFromResource(load.id, load.typeName, info, KeyedPicture), 0);
        EXPECT_TRUE(sameRecord(info, TextureInfo{5, KeyedPicture, 6, 7, 8, 9}));
        EXPECT_EQ(nextTextureName(), before + 1);
    }
}

// The path buffer holds 260 characters with its terminator: 259 load, 260 are refused.
TEST_F(TextureFixture, PicturePathsThatDoNotFitTheBufferAreRefused) {
    const Bytes gif = fixtures::gifPicture(2, 2, Rgb{1, 2, 3});
    for (const std::size_t length : {std::size_t(259), std::size_t(260)}) {
        SCOPED_TRACE(length);
        const std::string folder = std::string(100, 'd') + std::to_string(length);
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        const std::string path = "./" + folder + "/" + std::string(length - 2 - folder.size() - 1 - 4, 'p') + ".gif";
        ASSERT_EQ(path.size(), length);
        writeFile(path, gif);
        ASSERT_TRUE(fileExists(path));
        TextureInfo info{};
        EXPECT_EQ(builder.loadPictureFile(path.c_str(), info), length < 260 ? 1 : 0);
    }
}

}  // namespace
