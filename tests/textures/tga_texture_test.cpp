// TGA files to textures: raw and run-length, rescaling, the image ID and colour map skipped,
// the origin honoured, refused headers.
#include "tests/textures/texture_fixture.h"

namespace {

using fixtures::Bytes;
using Pixel = std::array<std::uint8_t, 4>;

// Stored rows of a raw image whose pixel at (x, y) is (x, y, x ^ y, 9 + x).
Bytes patternPixels(int width, int height, int bytesPerPixel) {
    // Values are cut to 8 bits, so red and green name a pixel's position uniquely only up to 256 x
    // 256.
    std::vector<Pixel> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back({std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y), std::uint8_t(9 + x)});
    return fixtures::tgaStored(pixels, bytesPerPixel);
}

class TgaTexture : public TextureFixture {};

TEST_F(TgaTexture, RawTwentyFourBitTgaBecomesAnRgbTextureInFileRowOrder) {
    // Both sides are already powers of two, so no scaling blurs the pattern and texels can be
    // compared exactly.
    const std::string path = writeFile("raw.tga", fixtures::tgaFile(2, 256, 256, 24, patternPixels(256, 256, 3)));
    TextureInfo info{};

    ASSERT_EQ(builder.loadTgaFile(path.c_str(), info), 1);

    EXPECT_EQ(info.width, 256);
    EXPECT_EQ(info.height, 256);
    EXPECT_EQ(info.bitsPerPixel, 24);
    EXPECT_EQ(info.format, GLenum(GL_RGB));
    const Bytes texels = readTexture(info.textureId, GL_RGB, 256, 256);
    // Three corners and one inner point. At (3, 200) the coordinates differ, so swapped axes would
    // show: the texel starts at byte (200 * 256 + 3) * 3 = 153609 and holds 3, 200 and 203.
    for (const auto& [x, y] : {std::pair{0, 0}, {255, 0}, {3, 200}, {255, 255}}) {
        const std::uint8_t* texel = &texels[(std::size_t(y) * 256 + x) * 3];
        EXPECT_EQ(texel[0], x);
        EXPECT_EQ(texel[1], y);
        EXPECT_EQ(texel[2], x ^ y);
    }
}

TEST_F(TgaTexture, RunLengthThirtyTwoBitTgaIsRescaledWithItsAlpha) {
    // Every row: 50 pixels of alpha 0, then 50 of alpha 200, as two run packets.
    const Pixel clear{10, 20, 30, 0}, opaque{40, 50, 60, 200};
    Bytes body;
    for (int row = 0; row < 50; ++row)
        for (const Pixel& pixel : {clear, opaque}) {
            // A run header is 127 plus the count, so 177 repeats the one stored pixel 50 times.
            body.push_back(127 + 50);
            const Bytes stored = fixtures::tgaStored({pixel}, 4);
            body.insert(body.end(), stored.begin(), stored.end());
        }
    const std::string path = writeFile("rle.tga", fixtures::tgaFile(10, 100, 50, 32, body));
    TextureInfo info{};

    ASSERT_EQ(builder.loadTgaFile(path.c_str(), info), 1);

    // On the log scale 100 is nearer to 128 than to 64, and 50 nearer to 64 than to 32.
    EXPECT_EQ(info.width, 128);
    EXPECT_EQ(info.height, 64);
    EXPECT_EQ(info.bitsPerPixel, 32);
    EXPECT_EQ(info.format, GLenum(GL_RGBA));
    const Bytes texels = readTexture(info.textureId, GL_RGBA, 128, 64);
    // Away from the edges and the middle, where the scaling filter blends neighbours.
    for (int row : {8, 31, 56}) {
        SCOPED_TRACE(row);
        // The colours meet at column 64 of 128. Column 20 comes from about column 16 of the source
        // and column 108 from about column 84, both well inside their halves.
        const std::uint8_t* left = &texels[(std::size_t(row) * 128 + 20) * 4];
        const std::uint8_t* right = &texels[(std::size_t(row) * 128 + 108) * 4];
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        EXPECT_EQ((Pixel{left[0], left[1], left[2], left[3]}), clear);
        EXPECT_EQ((Pixel{right[0], right[1], right[2], right[3]}), opaque);
    }
}

struct RescaleCase {
    const char* what;
    int width;
    int height;
    // Passed to setFullSize; 0 asks for a texture of half the side.
    std::uint8_t fullSize;
    int textureWidth;
    int textureHeight;
};

void PrintTo(const RescaleCase& c, std::ostream* out) { *out << c.what; }

class TgaRescale : public TextureFixture, public ::testing::WithParamInterface<RescaleCase> {};

TEST_P(TgaRescale, UploadsTheTextureSize) {
    const RescaleCase& c = GetParam();
    const std::string path = writeFile("scaled.tga", fixtures::tgaFile(2, c.width, c.height, 24,
                                                                        patternPixels(c.width, c.height, 3)));
    builder.setFullSize(c.fullSize);
    TextureInfo info{};

    ASSERT_EQ(builder.loadTgaFile(path.c_str(), info), 1);

    EXPECT_EQ(info.width, c.textureWidth);
    EXPECT_EQ(info.height, c.textureHeight);
    // The size is also asked of GL, since the record alone would not show that the scaled pixels
    // were the ones uploaded.
    GLint uploadedWidth = 0, uploadedHeight = 0;
    glBindTexture(GL_TEXTURE_2D, info.textureId);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &uploadedWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &uploadedHeight);
    EXPECT_EQ(uploadedWidth, c.textureWidth);
    EXPECT_EQ(uploadedHeight, c.textureHeight);
}

// The first case scales one side and leaves the other alone. In the last, a source row is 101 * 3
// = 303 bytes, no multiple of 4, so scaling depends on rows being read as tightly packed.
INSTANTIATE_TEST_SUITE_P(Sizes, TgaRescale,
                         ::testing::Values(RescaleCase{"HeightOnly256x100", 256, 100, 1, 256, 128},
                                           RescaleCase{"Halved128", 128, 128, 0, 64, 64},
                                           RescaleCase{"OddWidth101x3", 101, 3, 1, 128, 4}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(TgaTexture, TgaImageIdIsSkipped) {
    Bytes body{'I', 'D', '-', 'I', 'D'};
    const Bytes pixels = patternPixels(2, 2, 3);
    body.insert(body.end(), pixels.begin(), pixels.end());
    // The last argument is the length of the image ID, which must match the five bytes put before
    // the pixels.
    const std::string path = writeFile("id.tga", fixtures::tgaFile(2, 2, 2, 24, body, 5));
    TextureInfo info{};

    ASSERT_EQ(builder.loadTgaFile(path.c_str(), info), 1);

    // The pattern for (0,0), (1,0), (0,1) and (1,1) in turn. An ID taken for pixels would put its
    // letters in the first texels.
    EXPECT_EQ(readTexture(info.textureId, GL_RGB, 2, 2), (Bytes{0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 0}));
}

struct RefusedCase {
    const char* what;
    std::uint8_t imageType;
    std::uint8_t depth;
    // GL_RGB for 24 bits and GL_RGBA for other depths, as the loader records it before it screens
    // the header.
    GLenum format;
    LoadRefusal reason;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.what; }

class TgaRefusedHeader : public TextureFixture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(TgaRefusedHeader, ReturnsZeroWithTheHeaderInTheRecord) {
    const RefusedCase& c = GetParam();
    // The 200 bytes would cover 7 x 5 pixels even at 4 bytes each, so a lack of data cannot be the
    // cause. Neither side is a power of two, which shows that the record keeps the header's size
    // and not a texture size.
    const std::string path = writeFile("refused.tga", fixtures::tgaFile(c.imageType, 7, 5, c.depth, Bytes(200, 1)));
    TextureInfo info{};
    const GLuint before = nextTextureName();

    EXPECT_EQ(builder.loadTgaFile(path.c_str(), info), 0);

    EXPECT_EQ(info.width, 7);
    EXPECT_EQ(info.height, 5);
    EXPECT_EQ(info.bitsPerPixel, c.depth);
    EXPECT_EQ(info.format, c.format);
    EXPECT_EQ(builder.lastRefusal(), c.reason);
    // A texture name generated by the refused load would make this before + 2.
    EXPECT_EQ(nextTextureName(), before + 1);
}

// Types 1 and 3 are refused for the type itself. Types 2 and 10 are ones the loader reads, so
// there the 16-bit depth is the reason.
INSTANTIATE_TEST_SUITE_P(Headers, TgaRefusedHeader,
                         ::testing::Values(RefusedCase{"ColourMapped", 1, 24, GL_RGB, LoadRefusal::unknownFormat},
                                           RefusedCase{"Grey", 3, 8, GL_RGBA, LoadRefusal::unknownFormat},
                                           RefusedCase{"SixteenBit", 2, 16, GL_RGBA, LoadRefusal::badHeader},
                                           RefusedCase{"RunLengthSixteenBit", 10, 16, GL_RGBA, LoadRefusal::badHeader}),
                         [](const auto& info) { return std::string(info.param.what); });

// A true-colour file may carry a colour map for other programs: its entries come before the
// pixels and are not pixels.
TEST_F(TgaTexture, ColourMapOfATrueColourFileIsSkipped) {
    for (const std::uint8_t type : {std::uint8_t(2), std::uint8_t(10)}) {
        SCOPED_TRACE(int(type));
        const Bytes pixels = patternPixels(2, 2, 3);
        Bytes body{'I', 'D'};
        // The filler byte occurs nowhere in the pattern, so a map entry read as a pixel, or a skip
        // of the wrong length, changes the texels.
        body.insert(body.end(), 3 * 4, 0xAB);  // 3 entries of 32 bits
        if (type == 10) body.push_back(3);    // one raw packet of four pixels
        body.insert(body.end(), pixels.begin(), pixels.end());
        // The body follows the order of the format: the ID of 2 bytes, the 12 bytes of the map,
        // then the pixels or packets.
        Bytes file = fixtures::tgaFile(type, 2, 2, 24, body, 2);
        file[1] = 1;   // a colour map is present
        file[5] = 3;   // of 3 entries
        file[7] = 32;  // of 32 bits each
        TextureInfo info{};

        // Each pass overwrites the same file. The returned name is a temporary that lives until
        // the load has finished, so its c_str() may be passed on.
        ASSERT_EQ(builder.loadTgaFile(writeFile("mapped.tga", file).c_str(), info), 1);

        EXPECT_EQ(readTexture(info.textureId, GL_RGB, 2, 2), (Bytes{0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 0}));
    }
}

// Stored top row first (descriptor bit 5), the rows are turned over: the image's bottom row
// still lands at t = 0, as a bottom-up file's does.
TEST_F(TgaTexture, TopRowFirstFilesComeOutUpright) {
    // Rows as the eye sees them, top first: red over blue.
    const std::vector<Pixel> red(2, Pixel{250, 0, 0, 255}), blue(2, Pixel{0, 0, 250, 255});
    struct Case {
        std::uint8_t type;
        std::uint8_t descriptor;
        Bytes body;
    };
    // Joins two rows in the order they are stored, which is not always the order they are seen in.
    const auto raw = [](const std::vector<Pixel>& first, const std::vector<Pixel>& second) {
        Bytes body = fixtures::tgaStored(first, 3);
        const Bytes rest = fixtures::tgaStored(second, 3);
        body.insert(body.end(), rest.begin(), rest.end());
        return body;
    };
    const auto packets = [&raw](const std::vector<Pixel>& first, const std::vector<Pixel>& second) {
        // Header 3 announces four raw pixels, so one packet spans both rows and the turning over
        // has to work on decoded rows, not on packets.
        Bytes body{3};
        const Bytes pixels = raw(first, second);
        body.insert(body.end(), pixels.begin(), pixels.end());
        return body;
    };
    // The stored order changes together with the descriptor, so all four files describe the same
    // picture and share one expected result.
    for (const Case& c : {Case{2, 0x00, raw(blue, red)}, Case{2, 0x20, raw(red, blue)},
                          Case{10, 0x00, packets(blue, red)}, Case{10, 0x20, packets(red, blue)}}) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " descriptor " << int(c.descriptor));
        Bytes file = fixtures::tgaFile(c.type, 2, 2, 24, c.body);
        // The descriptor is the last byte of the header.
        file[17] = c.descriptor;
        TextureInfo info{};

        ASSERT_EQ(builder.loadTgaFile(writeFile("origin.tga", file).c_str(), info), 1);

        // The row at t = 0 comes first: two blue pixels, then the two red ones of the top row.
        EXPECT_EQ(readTexture(info.textureId, GL_RGB, 2, 2), (Bytes{0, 0, 250, 0, 0, 250, 250, 0, 0, 250, 0, 0}));
    }
}

// A header that claims 65535 x 16383 pixels of 32 bits (4.3 GB) for a body of a few bytes is
// refused from the header, through the file and the temporary-file route alike.
TEST_F(TgaTexture, HugeRunLengthHeaderIsRefusedOverBudget) {
    // The pixels come to 65535 * 16383 * 4 = 4294639620 bytes, just under the 32-bit limit of
    // 4294967296, so the size does not overflow and it is the budget that has to refuse it.
    const Bytes file = fixtures::tgaFile(10, 65535, 16383, 32, Bytes(4096, 0xFF));
    TextureInfo viaTemp{};
    EXPECT_EQ(builder.loadViaTempFile(file.data(), file.size(), viaTemp, SourceKind::Tga), 0);
    EXPECT_EQ(builder.lastRefusal(), LoadRefusal::overBudget);
    TextureInfo info{};

    EXPECT_EQ(builder.loadTgaFile(writeFile("huge.tga", file).c_str(), info), 0);

    EXPECT_EQ(builder.lastRefusal(), LoadRefusal::overBudget);
    // The record has the header's sides, not the texture size worked out for the budget check,
    // because scaled sides are stored only after scaling.
    EXPECT_EQ(info.width, 65535);
    EXPECT_EQ(info.height, 16383);
}

}  // namespace
