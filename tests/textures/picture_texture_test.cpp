// Pictures from resources and files: sizes, the record, the colour key, kinds, failures.
#include "tests/textures/texture_fixture.h"

#include <sys/stat.h>

#include <cstring>

namespace {

using fixtures::Bytes;
using fixtures::Rgb;

// Loads generated pictures through the builder's resource, file and temporary-file routes and
// checks the texture, the TextureInfo record and the refusal reason. Each parameterised suite has
// its own row struct: one for sizes, one for the colour key, one for source kinds and one for
// failed lookups. Builder settings such as full size and the key are made before the load, since
// the load applies them. Successful loads are checked against GL itself, by its level queries or
// by reading the texels back. Refused resource loads are checked by comparing the record and by
// the texture names used up.
constexpr std::uint16_t pictureId = 201;

// Compares the records as bytes, so a change in one field is enough to fail.
bool sameRecord(const TextureInfo& a, const TextureInfo& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Picture and setting go in, the expected texture size comes out; what doubles as the test's name
// and must be unique in the suite.
struct SizeCase {
    const char* what;
    Bytes picture;
    // 1 keeps the size reached by rounding; 0 lets the builder halve it.
    std::uint8_t fullSize;
    int textureWidth;
    int textureHeight;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.what; }

// One flat colour will do, as these cases look at sizes and not at texels.
const Rgb grey{90, 90, 90};

class PictureSizing : public TextureFixture, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PictureSizing, BecomesAPowerOfTwoRgbaTexture) {
    const SizeCase& c = GetParam();
    installResources({{pictureId, c.picture}});
    // Must come before the load, which works out the texture size from it.
    builder.setFullSize(c.fullSize);
    TextureInfo info{};

    ASSERT_EQ(builder.loadFromResource(pictureId, "RT_RCDATA", info, SourceKind::KeyedPicture), 1);

    EXPECT_EQ(info.sourceKind, SourceKind::KeyedPicture);
    EXPECT_EQ(info.width, c.textureWidth);
    EXPECT_EQ(info.height, c.textureHeight);
    EXPECT_EQ(info.bitsPerPixel, 32);
    EXPECT_EQ(info.format, GLenum(GL_RGBA));
    EXPECT_TRUE(glIsTexture(info.textureId));
    GLint uploadedWidth = 0, uploadedHeight = 0;
    // The level queries read whichever texture is bound, so without this they could describe
    // another one. They show that the size in the record is the size GL was given.
    glBindTexture(GL_TEXTURE_2D, info.textureId);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &uploadedWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &uploadedHeight);
    EXPECT_EQ(uploadedWidth, c.textureWidth);
    EXPECT_EQ(uploadedHeight, c.textureHeight);
}

// Sides go to a power of two with the turning point between 90 and 91, as 64 times the root of 2
// is about 90.5: 190 becomes 256, 5 becomes 4. With full size off, both sides are then halved if
// the rounded width is above 64. So 90 x 8 rounds to 64 x 8 and stays, while 91 x 6 rounds to 128
// x 8 and ends at 64 x 4. 64 x 512 stays too, as its height does not count for this. 5472 x 3648
// rounds to 4096 x 4096 and is halved to 2048 x 2048.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PictureSizing,
    ::testing::Values(SizeCase{"LogoGif", fixtures::gifPicture(190, 30, grey), 1, 256, 32},
                      SizeCase{"Jpeg256", fixtures::jpegPicture(256, 256, grey), 1, 256, 256},
                      SizeCase{"HalvedJpeg256", fixtures::jpegPicture(256, 256, grey), 0, 128, 128},
                      SizeCase{"Halved128x16", fixtures::gifPicture(128, 16, grey), 0, 64, 8},
                      SizeCase{"Narrow64x512Kept", fixtures::gifPicture(64, 512, grey), 0, 64, 512},
                      SizeCase{"Width90StaysAt64", fixtures::gifPicture(90, 8, grey), 0, 64, 8},
                      SizeCase{"Width91Halved", fixtures::gifPicture(91, 6, grey), 0, 64, 4},
                      // 20 megapixels: refused by the former limit of 2^24 pixels.
                      SizeCase{"Jpeg20Megapixels", fixtures::jpegPicture(5472, 3648, grey), 0, 2048,
                               2048},
                      SizeCase{"Png100x50", fixtures::pngPicture(100, 50, [](int, int) { return fixtures::Rgba{1, 2, 3, 4}; }),
                               1, 128, 64},
                      SizeCase{"Bmp5x3", fixtures::bmpPicture(5, 3, [](int, int) { return grey; }), 1, 4, 4}),
    [](const auto& info) { return std::string(info.param.what); });

// Asks the driver for its limit, so the test holds on any GL, and makes the picture one pixel wide
// to keep it small at that height.
TEST_F(PictureSizing, SideAboveTheGlMaximumBecomesTheMaximum) {
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    installResources({{pictureId, fixtures::gifPicture(1, maxTextureSize + 1, Rgb{1, 2, 3})}});
    TextureInfo info{};

    ASSERT_EQ(builder.loadFromResource(pictureId, "RT_RCDATA", info, SourceKind::Picture), 1);

    EXPECT_EQ(info.width, 1);
    EXPECT_EQ(info.height, maxTextureSize);
}

// Black, the colour nearest to it, another colour, white: one pixel each in a row.
const std::vector<Rgb> keyRow{{0, 0, 0}, {1, 0, 0}, {10, 20, 30}, {255, 255, 255}};

// The digit is the source kind: 2 is Picture, 5 is KeyedPicture. The rest names the builder method
// the bytes go through.
enum class Route { ResourceKind2, ResourceKind5, FileKind2, FileKind5, TempFileKind2 };

struct KeyCase {
    const char* what;
    Route route;
    std::uint8_t colorKeyEnabled;
    Rgb key;
    // Expected alpha for the four pixels of keyRow, from left to right.
    std::array<std::uint8_t, 4> alphas;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.what; }

class ColourKey : public TextureFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ColourKey, SetsAlphaAndKeepsEveryColour) {
    const KeyCase& c = GetParam();
    // A GIF keeps colours exactly, which the test needs: {1, 0, 0} differs from black by one step,
    // and a lossy format could blur the two.
    const Bytes gif = fixtures::gifPicture(4, 1, [](int x, int) { return keyRow[x]; });
    // Key and switch are set before the load, because alpha is decided while the texture is made.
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
                                          c.route == Route::ResourceKind2 ? SourceKind::Picture
                                                                          : SourceKind::KeyedPicture);
        break;
    case Route::FileKind2:
    case Route::FileKind5:
        // loadPictureFile takes no kind argument, so the kind is put into the record beforehand.
        info.sourceKind = c.route == Route::FileKind2 ? SourceKind::Picture : SourceKind::KeyedPicture;
        loaded = builder.loadPictureFile(writeFile("key.gif", gif).c_str(), info);
        break;
    case Route::TempFileKind2:
        loaded = builder.loadViaTempFile(gif.data(), gif.size(), info, SourceKind::Picture);
        break;
    }
    ASSERT_EQ(loaded, 1);
    // 4 x 1 is a power of two already, so texel x is pixel x; with another size the comparison
    // below would mean nothing.
    ASSERT_EQ(info.width, 4);
    ASSERT_EQ(info.height, 1);

    const Bytes texels = readTexture(info.textureId, GL_RGBA, 4, 1);
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(x);
        // Colours are checked for keyed-out pixels as well: the key changes alpha and leaves red,
        // green and blue alone.
        EXPECT_EQ(texels[x * 4 + 0], keyRow[x][0]);
        EXPECT_EQ(texels[x * 4 + 1], keyRow[x][1]);
        EXPECT_EQ(texels[x * 4 + 2], keyRow[x][2]);
        EXPECT_EQ(texels[x * 4 + 3], c.alphas[x]);
    }
}

// From a resource, just kind 5 is keyed; from a file or through the temporary file, kind 2 is
// keyed as well. The match is exact: with a black key the {1, 0, 0} pixel stays at 255. With the
// key {10, 20, 30} the third pixel gets alpha 0 and black stays opaque.
INSTANTIATE_TEST_SUITE_P(
    Routes, ColourKey,
    ::testing::Values(KeyCase{"ResourceKind5Keyed", Route::ResourceKind5, 1, {0, 0, 0}, {0, 255, 255, 255}},
                      KeyCase{"ResourceKind2NeverKeyed", Route::ResourceKind2, 1, {0, 0, 0}, {255, 255, 255, 255}},
                      KeyCase{"ResourceKind5KeyOff", Route::ResourceKind5, 0, {0, 0, 0}, {255, 255, 255, 255}},
                      KeyCase{"ResourceKind5OtherKey", Route::ResourceKind5, 1, {10, 20, 30}, {255, 255, 0, 255}},
                      KeyCase{"FileKind2Keyed", Route::FileKind2, 1, {0, 0, 0}, {0, 255, 255, 255}},
                      KeyCase{"FileKind5Keyed", Route::FileKind5, 1, {0, 0, 0}, {0, 255, 255, 255}},
                      KeyCase{"FileKeyOff", Route::FileKind2, 0, {0, 0, 0}, {255, 255, 255, 255}},
                      KeyCase{"TempFileKind2Keyed", Route::TempFileKind2, 1, {0, 0, 0}, {0, 255, 255, 255}}),
    [](const auto& info) { return std::string(info.param.what); });

struct KindCase {
    const char* what;
    SourceKind kind;
    // The kind the record must hold after the load, which for an unknown kind is the one it held
    // before.
    SourceKind recorded;
    LoadRefusal reason;
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.what; }

class SourceKindDispatch : public TextureFixture, public ::testing::WithParamInterface<KindCase> {};

// Kind 1 is recorded and loads nothing; values that are not a kind leave the record alone.
TEST_P(SourceKindDispatch, LoadsNothingForKindsThatLoadNothing) {
    // A valid picture, so a refusal can come from the kind alone.
    installResources({{pictureId, fixtures::gifPicture(4, 4, Rgb{1, 2, 3})}});
    // Starts as Picture, a kind none of the rows ask for, so a record left alone and one written
    // to look different.
    TextureInfo info{5, SourceKind::Picture, 6, 7, 8, 9};
    const GLuint before = nextTextureName();

    EXPECT_EQ(builder.loadFromResource(pictureId, "RT_RCDATA", info, GetParam().kind), 0);

    EXPECT_TRUE(sameRecord(info, TextureInfo{5, GetParam().recorded, 6, 7, 8, 9}));
    EXPECT_EQ(builder.lastRefusal(), GetParam().reason);
    EXPECT_EQ(nextTextureName(), before + 1);
}

// The unknown values lie between known kinds (3), just below them (0), below zero (-1) and just
// above (6).
INSTANTIATE_TEST_SUITE_P(
    Kinds, SourceKindDispatch,
    ::testing::Values(KindCase{"RecordOnly", SourceKind::RecordOnly, SourceKind::RecordOnly, LoadRefusal::kindLoadsNothing},
                      KindCase{"Three", SourceKind{3}, SourceKind::Picture, LoadRefusal::unknownKind},
                      KindCase{"Zero", SourceKind{0}, SourceKind::Picture, LoadRefusal::unknownKind},
                      KindCase{"MinusOne", SourceKind{-1}, SourceKind::Picture, LoadRefusal::unknownKind},
                      KindCase{"Six", SourceKind{6}, SourceKind::Picture, LoadRefusal::unknownKind}),
    [](const auto& info) { return std::string(info.param.what); });

// An id and type name to look up among the two resources the test installs.
struct LookupCase {
    const char* what;
    std::uint16_t id;
    const char* typeName;
    LoadRefusal reason;
};

void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.what; }

class FailedPictureLoad : public TextureFixture, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(FailedPictureLoad, KeepsTheRecordAndGeneratesNoName) {
    const Bytes notAPicture{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    // Id 201 holds bytes of no picture format and 202 is there but empty; 203 is left out for the
    // missing case.
    installResources({{pictureId, notAPicture}, {pictureId + 1, {}}});
    TextureInfo info{5, SourceKind{0}, 6, 7, 8, 9};
    const GLuint before = nextTextureName();

    EXPECT_EQ(builder.loadFromResource(GetParam().id, GetParam().typeName, info, SourceKind::KeyedPicture), 0);

    // KeyedPicture is recorded even where no resource was found, so the kind is written whether or
    // not the lookup succeeds.
    EXPECT_TRUE(sameRecord(info, TextureInfo{5, SourceKind::KeyedPicture, 6, 7, 8, 9}));
    EXPECT_EQ(builder.lastRefusal(), GetParam().reason);
    EXPECT_EQ(nextTextureName(), before + 1);
}

// The type name is part of the lookup: "RCDATA" with an id that exists is still missing, as the
// resource is found under "RT_RCDATA".
INSTANTIATE_TEST_SUITE_P(
    Lookups, FailedPictureLoad,
    ::testing::Values(LookupCase{"NotAPicture", pictureId, "RT_RCDATA", LoadRefusal::unknownFormat},
                      LookupCase{"Empty", pictureId + 1, "RT_RCDATA", LoadRefusal::emptyData},
                      LookupCase{"MissingId", pictureId + 2, "RT_RCDATA", LoadRefusal::missingResource},
                      LookupCase{"OtherTypeName", pictureId, "RCDATA", LoadRefusal::missingResource}),
    [](const auto& info) { return std::string(info.param.what); });

class PicturePath : public TextureFixture {};

// The path buffer holds 260 characters with its terminator: 259 load, 260 are refused.
TEST_F(PicturePath, LongerThanTheBufferIsRefused) {
    const Bytes gif = fixtures::gifPicture(2, 2, Rgb{1, 2, 3});
    // The two lengths on either side of the limit: 259 characters and the terminator fill the 260
    // exactly.
    for (const std::size_t length : {std::size_t(259), std::size_t(260)}) {
        SCOPED_TRACE(length);
        // A folder shares the length, as common Linux file systems allow a single name 255 bytes
        // at most. The number at its end gives each round a new folder, without which the second
        // mkdir would fail.
        const std::string folder = std::string(100, 'd') + std::to_string(length);
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        // For 259: 2 for "./", 103 for the folder, 1 for the slash, 149 times p and 4 for ".gif".
        const std::string path = "./" + folder + "/" + std::string(length - 2 - folder.size() - 1 - 4, 'p') + ".gif";
        ASSERT_EQ(path.size(), length);
        writeFile(path, gif);
        // Shows that the file is really there, so the refusal at 260 is due to the length and not
        // to a missing file.
        ASSERT_TRUE(fileExists(path));
        TextureInfo info{};
        EXPECT_EQ(builder.loadPictureFile(path.c_str(), info), length < 260 ? 1 : 0);
        EXPECT_EQ(builder.lastRefusal(), length < 260 ? LoadRefusal::none : LoadRefusal::pathTooLong);
    }
}

}  // namespace
