// TGA files to textures: raw and run-length, rescaling, the image ID, refused headers.
#include "tests/textures/texture_fixture.h"

namespace {

using fixtures::Bytes;
using Pixel = std::array<std::uint8_t, 4>;

// Stored rows of a raw image whose pixel at (x, y) is (x, y, x ^ y, 9 + x).
Bytes patternPixels(int width, int height, int bytesPerPixel) {
    std::vector<Pixel> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back({std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y), std::uint8_t(9 + x)});
    return fixtures::tgaStored(pixels, bytesPerPixel);
}

TEST_F(TextureFixture, RawTwentyFourBitTgaBecomesAnRgbTextureInFileRowOrder) {
    const std::string path = writeFile("raw.tga", fixtures::tgaFile(2, 256, 256, 24, patternPixels(256, 256, 3)));
    TextureInfo info{};

    ASSERT_EQ(builder.loadTgaFile(path.c_str(), info), 1);

    EXPECT_EQ(info.width, 256);
    EXPECT_EQ(info.height, 256);
    EXPECT_EQ(info.bitsPerPixel, 24);
    EXPECT_EQ(info.format, GLenum(GL_RGB));
    const Bytes texels = readTexture(info.textureId, GL_RGB, 256, 256);
    for (const auto& [x, y] : {std::pair{0, 0}, {255, 0}, {3, 200}, {255, 255}}) {
        const std::uint8_t* texel = &texels[(std::size_t(y) * 256 + x) * 3];
        EXPECT_EQ(texel[0], x);
        EXPECT_EQ(texel[1], y);
        EXPECT_EQ(texel[2], x ^ y);
    }
}

TEST_F(TextureFixture, RunLengthThirtyTwoBitTgaIsRescaledWithItsAlpha) {
    // Every row: 50 pixels of alpha 0, then 50 of alpha 200, as two run packets.
    const Pixel clear{10, 20, 30, 0}, opaque{40, 50, 60, 200};
    Bytes body;
    for (int row = 0; row < 50; ++row)
        for (const Pixel& pixel : {clear, opaque}) {
            body.push_back(127 + 50);
            const Bytes stored = fixtures::tgaStored({pixel}, 4);
            body.insert(body.end(), stored.begin(), stored.end());
        }
    const std::string path = writeFile("rle.tga", fixtures::tgaFile(10, 100, 50, 32, body));
    TextureInfo info{};

    ASSERT_EQ(builder.loadTgaFile(path.c_str(), info), 1);

    EXPECT_EQ(info.width, 128);
    EXPECT_EQ(info.height, 64);
    EXPECT_EQ(info.bitsPerPixel, 32);
    EXPECT_EQ(info.format, GLenum(GL_RGBA));
    const Bytes texels = readTexture(info.textureId, GL_RGBA, 128, 64);
    // Away from the edges and the middle, where the scaling filter blends neighbours.
    for (int row : {8, 31, 56}) {
        SCOPED_TRACE(row);
        const std::uint8_t* left = &texels[(std::size_t(row) * 128 + 20) * 4];
        const std::uint8_t* right = &texels[(std::size_t(row) * 128 + 108) * 4];
        EXPECT_EQ((Pixel{left[0], left[1], left[2], left[3]}), clear);
        EXPECT_EQ((Pixel{right[0], right[1], right[2], right[3]}), opaque);
    }
}

struct RescaleCase {
    const char* what;
    int width;
    int height;
    std::uint8_t fullSize;
    int textureWidth;
    int textureHeight;
};

class TgaRescaleTest : public TextureFixture, public ::testing::WithParamInterface<RescaleCase> {};

TEST_P(TgaRescaleTest, UploadsTheTextureSize) {
    const RescaleCase& c = GetParam();
    const std::string path = writeFile("scaled.tga", fixtures::tgaFile(2, c.width, c.height, 24,
                                                                        patternPixels(c.width, c.height, 3)));
    builder.setFullSize(c.fullSize);
    TextureInfo info{};

    ASSERT_EQ(builder.loadTgaFile(path.c_str(), info), 1);

    EXPECT_EQ(info.width, c.textureWidth);
    EXPECT_EQ(info.height, c.textureHeight);
    GLint uploadedWidth = 0, uploadedHeight = 0;
    glBindTexture(GL_TEXTURE_2D, info.textureId);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &uploadedWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &uploadedHeight);
    EXPECT_EQ(uploadedWidth, c.textureWidth);
    EXPECT_EQ(uploadedHeight, c.textureHeight);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TgaRescaleTest,
                         ::testing::Values(RescaleCase{"HeightOnly256x100", 256, 100, 1, 256, 128},
                                           RescaleCase{"Halved128", 128, 128, 0, 64, 64},
                                           RescaleCase{"OddWidth101x3", 101, 3, 1, 128, 4}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(TextureFixture, TgaImageIdIsSkipped) {
    Bytes body{'I', 'D', '-', 'I', 'D'};
    const Bytes pixels = patternPixels(2, 2, 3);
    body.insert(body.end(), pixels.begin(), pixels.end());
    const std::string path = writeFile("id.tga", fixtures::tgaFile(2, 2, 2, 24, body, 5));
    TextureInfo info{};

    ASSERT_EQ(builder.loadTgaFile(path.c_str(), info), 1);

    EXPECT_EQ(readTexture(info.textureId, GL_RGB, 2, 2), (Bytes{0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 0}));
}

struct RefusedCase {
    const char* what;
    std::uint8_t imageType;
    std::uint8_t depth;
    GLenum format;
};

class TgaRefusedTest : public TextureFixture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(TgaRefusedTest, ReturnsZeroWithTheHeaderInTheRecord) {
    const RefusedCase& c = GetParam();
    const std::string path = writeFile("refused.tga", fixtures::tgaFile(c.imageType, 7, 5, c.depth, Bytes(200, 1)));
    TextureInfo info{};
    const GLuint before = nextTextureName();

    EXPECT_EQ(builder.loadTgaFile(path.c_str(), info), 0);

    EXPECT_EQ(info.width, 7);
    EXPECT_EQ(info.height, 5);
    EXPECT_EQ(info.bitsPerPixel, c.depth);
    EXPECT_EQ(info.format, c.format);
    EXPECT_EQ(nextTextureName(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(Headers, TgaRefusedTest,
                         ::testing::Values(RefusedCase{"ColourMapped", 1, 24, GL_RGB},
                                           RefusedCase{"Grey", 3, 8, GL_RGBA},
                                           RefusedCase{"SixteenBit", 2, 16, GL_RGBA},
                                           RefusedCase{"RunLengthSixteenBit", 10, 16, GL_RGBA}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(TextureFixture, TgaWhoseLastPacketReachesPastTheImageIsRefused) {
    // 2 x 2 pixels: a run of 3, then a run of 2.
    Bytes body{127 + 3, 1, 2, 3, 127 + 2, 4, 5, 6};
    const std::string path = writeFile("past.tga", fixtures::tgaFile(10, 2, 2, 24, body));
    TextureInfo info{};
    const GLuint before = nextTextureName();

    EXPECT_EQ(builder.loadTgaFile(path.c_str(), info), 0);
    EXPECT_EQ(nextTextureName(), before + 1);
}

TEST_F(TextureFixture, MissingTgaFileIsRefused) {
    TextureInfo info{};
    EXPECT_EQ(builder.loadTgaFile("no-such.tga", info), 0);
}

}  // namespace
