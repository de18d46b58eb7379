// Damaged, empty and oversized pictures and TGA files: 0, no texture name, no crash, no leak.
#include "tests/textures/texture_fixture.h"

#include <cstring>
#include <random>

namespace {

using fixtures::Bytes;
using fixtures::Rgb;

constexpr std::uint16_t pictureId = 401;

Bytes cut(const Bytes& bytes, std::size_t count) { return Bytes(bytes.begin(), bytes.begin() + count); }

Bytes patched(Bytes bytes, std::size_t at, const Bytes& with) {
    std::copy(with.begin(), with.end(), bytes.begin() + at);
    return bytes;
}

Bytes gif() { return fixtures::gifPicture(16, 8, [](int x, int y) { return Rgb{std::uint8_t(x * 9), std::uint8_t(y), 5}; }); }
Bytes jpeg() { return fixtures::jpegPicture(64, 64, Rgb{200, 30, 90}); }

// The encoder writes a full 256-colour table and no extensions: the first image descriptor
// follows at once.
constexpr std::size_t gifImageDescriptor = 13 + 256 * 3;

std::size_t jpegFrameHeader(const Bytes& bytes) {
    for (std::size_t at = 2; at + 1 < bytes.size(); ++at)
        if (bytes[at] == 0xFF && bytes[at + 1] == 0xC0) return at;
    return 0;
}

Bytes jpegWithFrame(std::size_t offset, const Bytes& with) {
    const Bytes bytes = jpeg();
    return patched(bytes, jpegFrameHeader(bytes) + offset, with);
}

// A 19 x 3 GIF whose LZW data names code 263 while 261 is the next to be made; SDL2_image
// 2.6.3's GIF reader corrupts its heap on it (found by fuzzing).
const Bytes gifCodeBeyondTheTable{0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x13, 0x00, 0x03, 0x00, 0x04, 0xbf,
                                  0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x13, 0x00, 0x03, 0x00, 0x00, 0x08,
                                  0x14, 0x00, 0x01, 0x04, 0x10, 0x48, 0xf0, 0xa0, 0xc1, 0x82, 0x08, 0x0f,
                                  0x2a, 0x49, 0xc8, 0x70, 0xa1, 0x43, 0x00, 0x01, 0x01, 0x00, 0x3b};

// A GIMP XCF header on which SDL2_image 2.6.3 asks for 1.6 TB (found by fuzzing).
const Bytes xcfAskingForTerabytes{0x67, 0x69, 0x6d, 0x70, 0x20, 0x78, 0x63, 0x66, 0x20, 0x00, 0x00, 0x13, 0x00, 0x01,
                                  0x00, 0x04, 0xbf, 0x00, 0x13, 0x30, 0x2c, 0x00, 0x00, 0x00, 0x02, 0x03, 0x00, 0x00,
                                  0x61, 0x21, 0x04, 0x01, 0x00, 0x00, 0x13, 0x00, 0x03, 0x00, 0x04, 0xbf, 0x00, 0x00,
                                  0x46};

Bytes text(const char* characters) { return Bytes(characters, characters + std::strlen(characters)); }

// The decoder skips stray bytes before a marker, so a frame header behind them still counts.
Bytes jpegHugeBehindStrayBytes() {
    Bytes bytes = jpegWithFrame(5, {0xFF, 0xDC, 0xFF, 0xDC});
    const std::size_t frame = jpegFrameHeader(bytes);
    bytes.insert(bytes.begin() + frame, {0x14, 0x14, 0x14});
    return bytes;
}

Bytes randomBytes(std::size_t count) {
    std::mt19937 random(20041);
    Bytes bytes(count);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

struct BadCase {
    const char* what;
    Bytes bytes;
};

class BadPictureTest : public TextureFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadPictureTest, IsRefusedWithoutATexture) {
    installResources({{pictureId, GetParam().bytes}});
    TextureInfo info{5, 0, 6, 7, 8, 9};
    const GLuint before = nextTextureName();

    EXPECT_EQ(builder.loadFromResource(pictureId, "RT_RCDATA", info, KeyedPicture), 0);

    const TextureInfo expected{5, KeyedPicture, 6, 7, 8, 9};
    EXPECT_EQ(std::memcmp(&info, &expected, sizeof info), 0);
    EXPECT_EQ(nextTextureName(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, BadPictureTest,
    ::testing::Values(BadCase{"GifTruncatedInHeader", cut(gif(), 10)},
                      BadCase{"GifTruncatedInColourTable", cut(gif(), 400)},
                      BadCase{"GifTruncatedBeforeTheImage", cut(gif(), gifImageDescriptor)},
                      BadCase{"GifCutInsideItsImageData", cut(gif(), gif().size() - 20)},
                      BadCase{"GifBadSignature", patched(gif(), 0, {'X'})},
                      BadCase{"GifImageWidthZero", patched(gif(), gifImageDescriptor + 5, {0, 0})},
                      BadCase{"GifImageHeightZero", patched(gif(), gifImageDescriptor + 7, {0, 0})},
                      BadCase{"GifHugeImage", patched(patched(gif(), 6, {0xFF, 0xFF, 0xFF, 0xFF}),
                                                      gifImageDescriptor + 5, {0xFF, 0xFF, 0xFF, 0xFF})},
                      BadCase{"GifLzwCodeBeyondTheTable", gifCodeBeyondTheTable},
                      BadCase{"GifLzwCodeSizeAboveEight", patched(gif(), gifImageDescriptor + 10, {12})},
                      BadCase{"GifLzwCodeSizeOne", patched(gif(), gifImageDescriptor + 10, {1})},
                      BadCase{"GifJustOverTheSizeLimit", patched(gif(), gifImageDescriptor + 5, {0x01, 0x10, 0x00, 0x10})},
                      BadCase{"JpegTruncatedInMarker", cut(jpeg(), 2)},
                      BadCase{"JpegTruncatedInTables", cut(jpeg(), 100)},
                      BadCase{"JpegNoStartOfImage", patched(jpeg(), 1, {0x00})},
                      BadCase{"JpegHeightZero", jpegWithFrame(5, {0, 0})},
                      BadCase{"JpegWidthZero", jpegWithFrame(7, {0, 0})},
                      BadCase{"JpegHugeImage", jpegWithFrame(5, {0xFF, 0xDC, 0xFF, 0xDC})},
                      BadCase{"JpegHugeImageBehindStrayBytes", jpegHugeBehindStrayBytes()},
                      BadCase{"JpegNoComponents", jpegWithFrame(9, {0})},
                      BadCase{"RandomBytes", randomBytes(3000)},
                      // Formats other than JPEG, GIF, PNG and BMP do not reach the decoder.
                      BadCase{"XcfAskingForTerabytes", xcfAskingForTerabytes},
                      BadCase{"Svg", text("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                                          "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>")},
                      BadCase{"Xpm", text("/* XPM */\nstatic char *p[] = {\"1 1 1 1\", \"a c #FF0000\", \"a\"};\n")},
                      BadCase{"BmpHugeImage", patched(fixtures::bmpPicture(2, 2, [](int, int) { return Rgb{1, 2, 3}; }),
                                                      18, {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00})}),
    [](const auto& info) { return std::string(info.param.what); });

// The JPEG decoder draws what arrived of a picture cut inside its compressed data, as a
// picture that is still loading would show (a GIF cut so is refused, in the table above).
TEST_F(TextureFixture, JpegCutInsideItsImageDataLoadsWhatArrived) {
    const Bytes largeJpeg = fixtures::jpegPicture(256, 256, Rgb{200, 30, 90});
    installResources({{pictureId, cut(largeJpeg, largeJpeg.size() * 3 / 4)}});
    TextureInfo info{};
    EXPECT_EQ(builder.loadFromResource(pictureId, "RT_RCDATA", info, Picture), 1);
    EXPECT_TRUE(glIsTexture(info.textureId));
}

Bytes tga(std::uint8_t type, int width, int height, std::uint8_t depth, const Bytes& body) {
    return fixtures::tgaFile(type, width, height, depth, body);
}

class BadTgaTest : public TextureFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadTgaTest, IsRefusedWithoutATexture) {
    const std::string path = writeFile("bad.tga", GetParam().bytes);
    TextureInfo info{};
    const GLuint before = nextTextureName();

    EXPECT_EQ(builder.loadTgaFile(path.c_str(), info), 0);

    EXPECT_EQ(nextTextureName(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(
    TgaFiles, BadTgaTest,
    ::testing::Values(BadCase{"Empty", {}},
                      BadCase{"HeaderShort", cut(tga(2, 2, 2, 24, Bytes(12, 1)), 17)},
                      BadCase{"RawDataShort", tga(2, 2, 2, 24, Bytes(11, 1))},
                      BadCase{"ImageIdLongerThanTheFile", fixtures::tgaFile(2, 1, 1, 24, Bytes(6, 1), 200)},
                      BadCase{"RunLengthPixelShort", tga(10, 2, 1, 24, {128 + 1, 1, 2})},
                      BadCase{"RunLengthHeaderMissing", tga(10, 2, 1, 24, {128, 1, 2, 3})},
                      BadCase{"RunLengthRawPacketShort", tga(10, 3, 1, 24, {2, 1, 2, 3, 4, 5, 6, 7})},
                      BadCase{"RunLengthRandom", tga(10, 64, 64, 32, randomBytes(300))},
                      BadCase{"WidthZero", tga(2, 0, 2, 24, Bytes(12, 1))},
                      BadCase{"HeightZero", tga(2, 2, 0, 24, Bytes(12, 1))},
                      BadCase{"DepthZero", tga(2, 2, 2, 0, Bytes(12, 1))},
                      BadCase{"Depth255", tga(2, 2, 2, 255, Bytes(500, 1))},
                      BadCase{"RgbaOverflows32Bits", tga(10, 65535, 65535, 32, Bytes(100, 0xFF))},
                      BadCase{"RgbOverflows32Bits", tga(2, 65535, 65535, 24, Bytes(100, 0xFF))},
                      BadCase{"HugeWithoutItsData", tga(10, 65535, 16384, 32, Bytes(100, 0xFF))}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
