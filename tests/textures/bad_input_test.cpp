// Damaged, empty and oversized pictures and TGA files: 0, no texture name, the record kept,
// and the reason the builder gives for each.
#include "tests/textures/texture_fixture.h"

#include <cstring>
#include <random>

namespace {

using fixtures::Bytes;
using fixtures::gifImageDescriptor;
using fixtures::Rgb;

// Damages small generated pictures and TGA files at known byte offsets, loads them, and checks the
// reason recorded for the refusal. The helpers cut and patch valid files into BadCase rows, and
// that one struct feeds two parameterised suites: pictures go through an installed resource and
// loadFromResource, TGA files through a file on disk and loadTgaFile. In both, nextTextureName is
// read before and after the load, so the load has to stay between the two calls. A cut JPEG is the
// exception that must load, and a missing TGA file is tested apart because it has no bytes to put
// in a row.
constexpr std::uint16_t pictureId = 401;

// Keeps the first count bytes. The count must not exceed the size, as the end iterator would then
// lie outside the vector.
Bytes cut(const Bytes& bytes, std::size_t count) { return Bytes(bytes.begin(), bytes.begin() + count); }

// Overwrites in place on its own copy, so the length stays the same and just the patched field is
// wrong. The patch must fit: at plus its size may not pass the end.
Bytes patched(Bytes bytes, std::size_t at, const Bytes& with) {
    std::copy(with.begin(), with.end(), bytes.begin() + at);
    return bytes;
}

// 16 x 8 pixels give 128 different colours, within the 256 a GIF can hold; the largest red is 15 *
// 9 = 135, so no channel wraps.
Bytes gif() { return fixtures::gifPicture(16, 8, [](int x, int y) { return Rgb{std::uint8_t(x * 9), std::uint8_t(y), 5}; }); }
Bytes jpeg() { return fixtures::jpegPicture(64, 64, Rgb{200, 30, 90}); }
Bytes png() { return fixtures::pngPicture(8, 8, [](int x, int y) { return fixtures::Rgba{std::uint8_t(x), std::uint8_t(y), 1, 255}; }); }
Bytes bmp() { return fixtures::bmpPicture(2, 2, [](int, int) { return Rgb{1, 2, 3}; }); }

// Finds the baseline start-of-frame marker, FF C0, by comparing byte pairs. The search begins at
// 2, behind the start-of-image marker FF D8. Without a match it returns 0, which callers would
// take for an offset at the start of the file.
std::size_t jpegFrameHeader(const Bytes& bytes) {
    for (std::size_t at = 2; at + 1 < bytes.size(); ++at)
        if (bytes[at] == 0xFF && bytes[at + 1] == 0xC0) return at;
    return 0;
}

// The offset counts from the marker's FF byte: marker 2 bytes, segment length 2, precision 1, so
// the height is at 5, the width at 7 and the component count at 9. Height and width are two bytes
// each, high byte first.
Bytes jpegWithFrame(std::size_t offset, const Bytes& with) {
    const Bytes bytes = jpeg();
    return patched(bytes, jpegFrameHeader(bytes) + offset, with);
}

// A 19 x 3 GIF whose LZW data names code 263 while 261 is the next to be made; a GIF reader
// that trusts the code writes past its table (found by fuzzing). It has no colour table.
const Bytes gifCodeBeyondTheTable{0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x13, 0x00, 0x03, 0x00, 0x04, 0xbf,
                                  0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x13, 0x00, 0x03, 0x00, 0x00, 0x08,
                                  0x14, 0x00, 0x01, 0x04, 0x10, 0x48, 0xf0, 0xa0, 0xc1, 0x82, 0x08, 0x0f,
                                  0x2a, 0x49, 0xc8, 0x70, 0xa1, 0x43, 0x00, 0x01, 0x01, 0x00, 0x3b};

// A GIMP XCF header whose sizes ask a reader that trusts them for 1.6 TB (found by fuzzing).
const Bytes xcfAskingForTerabytes{0x67, 0x69, 0x6d, 0x70, 0x20, 0x78, 0x63, 0x66, 0x20, 0x00, 0x00, 0x13, 0x00, 0x01,
                                  0x00, 0x04, 0xbf, 0x00, 0x13, 0x30, 0x2c, 0x00, 0x00, 0x00, 0x02, 0x03, 0x00, 0x00,
                                  0x61, 0x21, 0x04, 0x01, 0x00, 0x00, 0x13, 0x00, 0x03, 0x00, 0x04, 0xbf, 0x00, 0x00,
                                  0x46};

Bytes text(const char* characters) { return Bytes(characters, characters + std::strlen(characters)); }

// The decoder skips stray bytes before a marker, so a frame header behind them still counts.
Bytes jpegHugeBehindStrayBytes() {
    // 0xFFDC is 65500, for height and width alike. The patch comes before the insertion because
    // jpegWithFrame builds its own JPEG and takes no bytes from outside.
    Bytes bytes = jpegWithFrame(5, {0xFF, 0xDC, 0xFF, 0xDC});
    const std::size_t frame = jpegFrameHeader(bytes);
    bytes.insert(bytes.begin() + frame, {0x14, 0x14, 0x14});
    return bytes;
}

// The fixed seed and the standard's fixed mt19937 sequence give the same bytes in each run, so the
// expected reason cannot change by chance. The generator starts anew on each call: 300 bytes are
// the beginning of the 3000.
Bytes randomBytes(std::size_t count) {
    std::mt19937 random(20041);
    Bytes bytes(count);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// One row for either suite. The text in what also becomes the test's name, so it must be unique
// within its suite and hold just letters, digits or underscores, as GoogleTest demands.
struct BadCase {
    const char* what;
    Bytes bytes;
    LoadRefusal reason;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of a dump of the
// struct's bytes.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.what; }

// Carries both TEST_P and TEST_F tests. A TEST_F on this class has no parameter, so it must not
// call GetParam.
class BadPicture : public TextureFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadPicture, IsRefusedForItsReasonWithoutATexture) {
    installResources({{pictureId, GetParam().bytes}});
    // Distinct values make an overwritten field show. The kind starts as 0 so that the change to
    // KeyedPicture, expected even from a refused load, can be seen.
    TextureInfo info{5, SourceKind{0}, 6, 7, 8, 9};
    const GLuint before = nextTextureName();

    EXPECT_EQ(builder.loadFromResource(pictureId, "RT_RCDATA", info, SourceKind::KeyedPicture), 0);

    EXPECT_EQ(builder.lastRefusal(), GetParam().reason);
    const TextureInfo expected{5, SourceKind::KeyedPicture, 6, 7, 8, 9};
    // Comparing the whole record as bytes covers its fields without naming them.
    EXPECT_EQ(std::memcmp(&info, &expected, sizeof info), 0);
    // nextTextureName uses up a name itself, hence the 1; a name generated by the load would widen
    // the gap.
    EXPECT_EQ(nextTextureName(), before + 1);
}

// Offsets follow the formats. GIF: screen size at 6, colour table from 13 to 780, descriptor at
// 781 with the image size at +5 and the LZW code size at +10; a cut at 400 therefore ends in the
// table. PNG: chunk type at 12, width at 16, height at 20. BMP: width at 18, height at 22. GIF and
// BMP store the low byte first, so FE FF FF FF is -2; PNG stores the high byte first, so 0, 1, 0,
// 0 is 65536. That side alone is tooLarge, while 65535 x 65535 is overBudget.
INSTANTIATE_TEST_SUITE_P(
    Pictures, BadPicture,
    ::testing::Values(
        BadCase{"Empty", {}, LoadRefusal::emptyData},
        BadCase{"GifTruncatedInHeader", cut(gif(), 10), LoadRefusal::truncated},
        BadCase{"GifTruncatedInColourTable", cut(gif(), 400), LoadRefusal::truncated},
        BadCase{"GifTruncatedBeforeTheImage", cut(gif(), gifImageDescriptor), LoadRefusal::truncated},
        BadCase{"GifCutInsideItsImageData", cut(gif(), gif().size() - 20), LoadRefusal::corruptData},
        BadCase{"GifBadSignature", patched(gif(), 0, {'X'}), LoadRefusal::unknownFormat},
        BadCase{"GifScreenWidthZero", patched(gif(), 6, {0, 0}), LoadRefusal::badHeader},
        BadCase{"GifImageWidthZero", patched(gif(), gifImageDescriptor + 5, {0, 0}), LoadRefusal::badHeader},
        BadCase{"GifImageHeightZero", patched(gif(), gifImageDescriptor + 7, {0, 0}), LoadRefusal::badHeader},
        BadCase{"GifNoImageBeforeTheTrailer", patched(gif(), gifImageDescriptor, {0x3B}), LoadRefusal::badHeader},
        BadCase{"GifHugeScreen", patched(gif(), 6, {0xFF, 0xFF, 0xFF, 0xFF}), LoadRefusal::overBudget},
        BadCase{"GifHugeImage", patched(patched(gif(), 6, {0xFF, 0xFF, 0xFF, 0xFF}), gifImageDescriptor + 5,
                                        {0xFF, 0xFF, 0xFF, 0xFF}),
                LoadRefusal::overBudget},
        BadCase{"GifLzwCodeBeyondTheTable", gifCodeBeyondTheTable, LoadRefusal::corruptData},
        BadCase{"GifLzwCodeSizeOne", patched(gif(), gifImageDescriptor + 10, {1}), LoadRefusal::corruptData},
        BadCase{"GifLzwCodeSizeAboveEight", patched(gif(), gifImageDescriptor + 10, {12}), LoadRefusal::corruptData},
        // Its image data cannot fill a 4097 x 4096 image, whatever part the screen shows.
        BadCase{"GifImageFarLargerThanItsData", patched(gif(), gifImageDescriptor + 5, {0x01, 0x10, 0x00, 0x10}),
                LoadRefusal::corruptData},
        BadCase{"JpegTruncatedInMarker", cut(jpeg(), 2), LoadRefusal::truncated},
        BadCase{"JpegTruncatedInTables", cut(jpeg(), 100), LoadRefusal::truncated},
        BadCase{"JpegNoStartOfImage", patched(jpeg(), 1, {0x00}), LoadRefusal::unknownFormat},
        BadCase{"JpegScanBeforeAnyFrame", Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0, 2}, LoadRefusal::badHeader},
        BadCase{"JpegHeightZero", jpegWithFrame(5, {0, 0}), LoadRefusal::badHeader},
        BadCase{"JpegWidthZero", jpegWithFrame(7, {0, 0}), LoadRefusal::badHeader},
        BadCase{"JpegHugeImage", jpegWithFrame(5, {0xFF, 0xDC, 0xFF, 0xDC}), LoadRefusal::overBudget},
        BadCase{"JpegHugeImageBehindStrayBytes", jpegHugeBehindStrayBytes(), LoadRefusal::overBudget},
        BadCase{"JpegNoComponents", jpegWithFrame(9, {0}), LoadRefusal::badHeader},
        BadCase{"PngTruncatedInHeader", cut(png(), 20), LoadRefusal::truncated},
        BadCase{"PngFirstChunkNotTheHeader", patched(png(), 12, {'I', 'D', 'A', 'T'}), LoadRefusal::badHeader},
        BadCase{"PngWidthZero", patched(png(), 16, {0, 0, 0, 0}), LoadRefusal::badHeader},
        BadCase{"PngSideAboveTheMaximum", patched(png(), 16, {0, 1, 0, 0}), LoadRefusal::tooLarge},
        BadCase{"PngHugeImage", patched(png(), 16, {0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF}), LoadRefusal::overBudget},
        BadCase{"PngCutInsideItsImageData", cut(png(), png().size() - 16), LoadRefusal::corruptData},
        BadCase{"BmpTruncatedInHeader", cut(bmp(), 20), LoadRefusal::truncated},
        BadCase{"BmpNegativeWidth", patched(bmp(), 18, {0xFE, 0xFF, 0xFF, 0xFF}), LoadRefusal::badHeader},
        BadCase{"BmpHugeImage", patched(bmp(), 18, {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}),
                LoadRefusal::overBudget},
        BadCase{"BmpCutInsideItsPixels", cut(bmp(), bmp().size() - 4), LoadRefusal::corruptData},
        BadCase{"RandomBytes", randomBytes(3000), LoadRefusal::unknownFormat},
        // Formats other than JPEG, GIF, PNG and BMP do not reach a decoder.
        BadCase{"XcfAskingForTerabytes", xcfAskingForTerabytes, LoadRefusal::unknownFormat},
        BadCase{"Svg",
                text("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                     "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>"),
                LoadRefusal::unknownFormat},
        BadCase{"Xpm", text("/* XPM */\nstatic char *p[] = {\"1 1 1 1\", \"a c #FF0000\", \"a\"};\n"),
                LoadRefusal::unknownFormat}),
    [](const auto& info) { return std::string(info.param.what); });

// The JPEG decoder draws what arrived of a picture cut inside its compressed data, as a
// picture that is still loading would show (a GIF cut so is refused, in the table above).
TEST_F(BadPicture, JpegCutInsideItsImageDataLoadsWhatArrived) {
    // Larger than jpeg(), so that three quarters of the file reach beyond the tables into the
    // compressed data; a cut within the tables is refused as truncated.
    const Bytes largeJpeg = fixtures::jpegPicture(256, 256, Rgb{200, 30, 90});
    installResources({{pictureId, cut(largeJpeg, largeJpeg.size() * 3 / 4)}});
    TextureInfo info{};
    // A partly drawn picture counts as a full success: 1, no refusal and a real texture.
    EXPECT_EQ(builder.loadFromResource(pictureId, "RT_RCDATA", info, SourceKind::Picture), 1);
    EXPECT_EQ(builder.lastRefusal(), LoadRefusal::none);
    EXPECT_TRUE(glIsTexture(info.textureId));
}

// Leaves the image id at length 0; the case that needs a long id calls tgaFile directly.
Bytes tga(std::uint8_t type, int width, int height, std::uint8_t depth, const Bytes& body) {
    return fixtures::tgaFile(type, width, height, depth, body);
}

// Declares a colour map in the header without adding its bytes: byte 1 says there is one, 5 and 6
// hold the entry count with the low byte first, 7 the bits per entry. Two entries of 24 bits claim
// 6 of the 12 body bytes, leaving 6 for a 2 x 2 image that needs 12.
Bytes withColourMap(Bytes file, std::uint16_t entries, std::uint8_t bits) {
    file[1] = 1;
    file[5] = static_cast<std::uint8_t>(entries);
    file[6] = static_cast<std::uint8_t>(entries >> 8);
    file[7] = bits;
    return file;
}

// Separate from BadPicture because TGA files come from disk through their own loader; the rows
// have the same shape.
class BadTga : public TextureFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadTga, IsRefusedForItsReasonWithoutATexture) {
    const std::string path = writeFile("bad.tga", GetParam().bytes);
    TextureInfo info{};
    const GLuint before = nextTextureName();

    EXPECT_EQ(builder.loadTgaFile(path.c_str(), info), 0);

    EXPECT_EQ(builder.lastRefusal(), GetParam().reason);
    EXPECT_EQ(nextTextureName(), before + 1);
}

// An empty file is truncated here, not emptyData as for a resource. In run-length data a header of
// 128 or more repeats one pixel header - 127 times, and a lower one is followed by header + 1 raw
// pixels. So 129 needs one 3-byte pixel and finds 2 bytes, a 2 needs 9 bytes and finds 7, and 130
// then 129 make 3 + 2 pixels for an image of 4. 65535 x 65535 x 4 bytes passes 32 bits, where a
// wrapped product would look smaller; 65535 x 16384 x 4 is 4294901760 and just fits, yet is over
// budget too.
INSTANTIATE_TEST_SUITE_P(
    TgaFiles, BadTga,
    ::testing::Values(
        BadCase{"Empty", {}, LoadRefusal::truncated},
        BadCase{"HeaderShort", cut(tga(2, 2, 2, 24, Bytes(12, 1)), 17), LoadRefusal::truncated},
        BadCase{"RawDataShort", tga(2, 2, 2, 24, Bytes(11, 1)), LoadRefusal::truncated},
        BadCase{"ImageIdLongerThanTheFile", fixtures::tgaFile(2, 1, 1, 24, Bytes(6, 1), 200), LoadRefusal::truncated},
        // The pixels would be there, were the colour map not taken out of them first.
        BadCase{"ColourMapLongerThanTheFile", withColourMap(tga(2, 2, 2, 24, Bytes(12, 1)), 2, 24),
                LoadRefusal::truncated},
        BadCase{"RunLengthPixelShort", tga(10, 2, 1, 24, {128 + 1, 1, 2}), LoadRefusal::truncated},
        BadCase{"RunLengthHeaderMissing", tga(10, 2, 1, 24, {128, 1, 2, 3}), LoadRefusal::truncated},
        BadCase{"RunLengthRawPacketShort", tga(10, 3, 1, 24, {2, 1, 2, 3, 4, 5, 6, 7}), LoadRefusal::truncated},
        BadCase{"RunLengthPastTheLastPixel", tga(10, 2, 2, 24, {127 + 3, 1, 2, 3, 127 + 2, 4, 5, 6}),
                LoadRefusal::packetsOverrun},
        BadCase{"RunLengthRandom", tga(10, 64, 64, 32, randomBytes(300)), LoadRefusal::truncated},
        BadCase{"ColourMapped", tga(1, 2, 2, 8, Bytes(40, 1)), LoadRefusal::unknownFormat},
        BadCase{"WidthZero", tga(2, 0, 2, 24, Bytes(12, 1)), LoadRefusal::badHeader},
        BadCase{"HeightZero", tga(2, 2, 0, 24, Bytes(12, 1)), LoadRefusal::badHeader},
        BadCase{"DepthZero", tga(2, 2, 2, 0, Bytes(12, 1)), LoadRefusal::badHeader},
        BadCase{"Depth255", tga(2, 2, 2, 255, Bytes(500, 1)), LoadRefusal::badHeader},
        BadCase{"RgbaOverflows32Bits", tga(10, 65535, 65535, 32, Bytes(100, 0xFF)), LoadRefusal::overBudget},
        BadCase{"RgbOverflows32Bits", tga(2, 65535, 65535, 24, Bytes(100, 0xFF)), LoadRefusal::overBudget},
        BadCase{"HugeWithoutItsData", tga(10, 65535, 16384, 32, Bytes(100, 0xFF)), LoadRefusal::overBudget}),
    [](const auto& info) { return std::string(info.param.what); });

// A file that is not there must be told apart from an empty one, which opens and is then
// truncated.
TEST_F(BadTga, MissingFileCannotBeOpened) {
    TextureInfo info{};
    EXPECT_EQ(builder.loadTgaFile("no-such.tga", info), 0);
    EXPECT_EQ(builder.lastRefusal(), LoadRefusal::cannotOpen);
}

}  // namespace
