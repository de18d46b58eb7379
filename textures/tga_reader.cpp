// TGA decoding: every read checks the end of the data first; nothing is written past the image.
#include "textures/tga_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr std::uint8_t rawTrueColour = 2;
constexpr std::uint8_t runLengthTrueColour = 10;
// A packet's count has seven bits and stands for one more than its value, hence 128 at most.
constexpr unsigned maxPacketPixels = 128;
constexpr std::uint8_t topRowFirst = 0x20;

// The bytes still to be read, and the end that every read is checked against.
class ByteReader {
public:
    ByteReader(const std::uint8_t* bytes, std::size_t count) : next_(bytes), left_(count) {}
    // The count is compared with what is left before the pointer moves, so next_ cannot pass the
    // end. On failure nothing moves.
    bool skip(std::uint64_t count) {
        if (count > left_) return false;
        next_ += count;
        left_ -= count;
        return true;
    }
    // The pointer returned leads into the caller's bytes, not to a copy, so it is good only while
    // they live. Null means that too few bytes are left.
    const std::uint8_t* take(std::size_t count) {
        const std::uint8_t* taken = next_;
        return skip(count) ? taken : nullptr;
    }

private:
    const std::uint8_t* next_;
    std::size_t left_;
};

// Stored blue, green, red (, alpha) to red, green, blue (, alpha).
void putPixel(std::uint8_t* out, const std::uint8_t* stored, unsigned bytesPerPixel) {
    // out and stored must not overlap: out[0] is written before stored[0] is read.
    out[0] = stored[2];
    out[1] = stored[1];
    out[2] = stored[0];
    if (bytesPerPixel == 4) out[3] = stored[3];
}

LoadRefusal decodeRaw(ByteReader& in, std::uint8_t* image, std::uint32_t pixelCount, unsigned bytesPerPixel) {
    // The whole image is taken in one piece, so this single check covers all reads in the loop
    // below.
    const std::uint8_t* stored = in.take(std::size_t(pixelCount) * bytesPerPixel);
    if (!stored) return LoadRefusal::truncated;
    for (std::uint32_t pixel = 0; pixel < pixelCount; ++pixel)
        putPixel(image + std::size_t(pixel) * bytesPerPixel, stored + std::size_t(pixel) * bytesPerPixel,
                 bytesPerPixel);
    return LoadRefusal::none;
}

// Packets run across row ends; the image is one sequence of pixels.
LoadRefusal decodeRunLength(ByteReader& in, std::uint8_t* image, std::uint32_t pixelCount, unsigned bytesPerPixel) {
    std::uint32_t written = 0;
    while (written < pixelCount) {
        const std::uint8_t* header = in.take(1);
        if (!header) return LoadRefusal::truncated;
        // A header byte of 130 is a run of 130 - 127 = 3 pixels sharing one stored pixel; a header
        // byte of 2 announces 2 + 1 = 3 pixels stored one after another.
        const bool run = *header >= 128;
        const unsigned repeats = run ? *header - 127u : *header + 1u;  // 1 to 128 pixels either way
        // The loop condition keeps written below pixelCount, so the subtraction cannot wrap. With
        // 8 of 10 pixels written, a packet of 3 is refused before it writes its first pixel.
        if (repeats > pixelCount - written) return LoadRefusal::packetsOverrun;
        const std::uint8_t* stored = nullptr;
        for (unsigned i = 0; i < repeats; ++i) {
            // A run reads its pixel on the first turn and repeats it; a raw packet reads a new one
            // each turn.
            if (!run || i == 0) stored = in.take(bytesPerPixel);
            if (!stored) return LoadRefusal::truncated;
            putPixel(image + std::size_t(written++) * bytesPerPixel, stored, bytesPerPixel);
        }
    }
    return LoadRefusal::none;
}

// Rows stored top row first are turned over, so that the bottom row comes first as with pictures.
void turnOver(std::uint8_t* image, const TgaHeader& header) {
    const std::size_t rowBytes = std::size_t(header.width) * tgaBytesPerPixel(header);
    // Rows are swapped from the outside in: of 5 rows, 0 and 4 change places, then 1 and 3, and
    // row 2 stays. The height must be at least 1, as height - 1u would wrap at 0; the screening in
    // decodeTgaPixels sees to that.
    for (std::size_t top = 0, bottom = header.height - 1u; top < bottom; ++top, --bottom)
        std::swap_ranges(image + top * rowBytes, image + (top + 1) * rowBytes, image + bottom * rowBytes);
}

// The fewest bytes that could fill the image, checked before the buffer is allocated.
std::uint64_t tgaBodyMinimum(const TgaHeader& header) {
    const std::uint64_t pixels = std::uint64_t(header.width) * header.height;
    const unsigned bytesPerPixel = tgaBytesPerPixel(header);
    if (header.imageType == rawTrueColour) return tgaPixelOffset(header) + pixels * bytesPerPixel;
    // The best case is full packets that are all runs, rounded up. 300 pixels need 3 packets,
    // which at 3 bytes a pixel take 3 x 4 = 12 bytes.
    const std::uint64_t packets = (pixels + maxPacketPixels - 1) / maxPacketPixels;
    return tgaPixelOffset(header) + packets * (1 + bytesPerPixel);
}

}  // namespace

bool readTgaHeader(const std::uint8_t* bytes, std::size_t count, TgaHeader& header) {
    // On false the header is left untouched.
    if (count < tgaHeaderBytes) return false;
    header.idLength = bytes[0];
    header.colourMapType = bytes[1];
    header.imageType = bytes[2];
    // Two-byte fields are stored low byte first and put together by hand, so the result does not
    // depend on the machine's byte order: 0x40 then 0x01 gives 320.
    header.colourMapLength = static_cast<std::uint16_t>(bytes[5] | bytes[6] << 8);
    header.colourMapEntryBits = bytes[7];
    header.width = static_cast<std::uint16_t>(bytes[12] | bytes[13] << 8);
    header.height = static_cast<std::uint16_t>(bytes[14] | bytes[15] << 8);
    header.pixelDepth = bytes[16];
    header.descriptor = bytes[17];
    return true;
}

LoadRefusal screenTgaHeader(const TgaHeader& header) {
    // The type is tested first, so another type answers unknownFormat whatever its sides or depth.
    if (header.imageType != rawTrueColour && header.imageType != runLengthTrueColour)
        return LoadRefusal::unknownFormat;
    const unsigned bytesPerPixel = tgaBytesPerPixel(header);
    if (header.width == 0 || header.height == 0 || (bytesPerPixel != 3 && bytesPerPixel != 4))
        return LoadRefusal::badHeader;
    return LoadRefusal::none;
}

// A true-colour file may still carry a colour map (for other programs); it is skipped.
std::uint64_t tgaPixelOffset(const TgaHeader& header) {
    // Entry bits are rounded up to whole bytes: 256 entries of 15 bits take 2 bytes each, 512 in
    // all. Without a map the length fields are ignored.
    const std::uint64_t mapBytes =
        header.colourMapType == 1 ? std::uint64_t(header.colourMapLength) * ((header.colourMapEntryBits + 7u) / 8u) : 0;
    return header.idLength + mapBytes;
}

std::uint64_t tgaBodyLimit(const TgaHeader& header) {
    const std::uint64_t pixels = std::uint64_t(header.width) * header.height;
    const unsigned bytesPerPixel = tgaBytesPerPixel(header);
    // A run-length image is longest as one-pixel raw packets: a header byte for every pixel.
    const unsigned storedPerPixel = header.imageType == rawTrueColour ? bytesPerPixel : bytesPerPixel + 1;
    // For 100 pixels of 3 bytes this allows 300 bytes raw and 400 run-length, plus the offset.
    return tgaPixelOffset(header) + pixels * storedPerPixel;
}

// The body counts at its upper limit, since its real length is not known yet. A raw 100 x 100
// image of 3 bytes a pixel, with no ID or map, bound for a 128 x 128 texture comes to 30000 +
// 30000 + 49152 = 109152 bytes.
std::uint64_t tgaLoadBytes(const TgaHeader& header, int textureWidth, int textureHeight) {
    const unsigned bytesPerPixel = tgaBytesPerPixel(header);
    const std::uint64_t image = std::uint64_t(header.width) * header.height * bytesPerPixel;
    const bool rescaled = textureWidth != header.width || textureHeight != header.height;
    const std::uint64_t texture = rescaled ? std::uint64_t(textureWidth) * textureHeight * bytesPerPixel : 0;
    return tgaBodyLimit(header) + image + texture;
}

std::uint32_t imageBytes(std::uint32_t width, std::uint32_t height, std::uint32_t bytesPerPixel) {
    const std::uint64_t pixels = std::uint64_t(width) * height;
    // Once the pixel count is known to fit 32 bits, the next product cannot overflow 64.
    if (pixels > UINT32_MAX) return 0;
    const std::uint64_t bytes = pixels * bytesPerPixel;
    return bytes > UINT32_MAX ? 0 : static_cast<std::uint32_t>(bytes);
}

TgaPixels decodeTgaPixels(const std::uint8_t* body, std::size_t count, const TgaHeader& header) {
    // Screened again here, because the later steps rely on non-zero sides and on 3 or 4 bytes a
    // pixel, whoever calls.
    if (screenTgaHeader(header) != LoadRefusal::none) return {screenTgaHeader(header), nullptr};
    const unsigned bytesPerPixel = tgaBytesPerPixel(header);
    const std::uint32_t bytes = imageBytes(header.width, header.height, bytesPerPixel);
    // The screening has ruled out zero factors, so 0 can only mean that the size does not fit 32
    // bits.
    if (bytes == 0) return {LoadRefusal::overBudget, nullptr};
    // A few bytes under a header that claims a vast image are refused here, before the allocation.
    // For run-length data this is only a lower bound, so the decoder still checks each read.
    if (count < tgaBodyMinimum(header)) return {LoadRefusal::truncated, nullptr};

    ByteReader in(body, count);
    if (!in.skip(tgaPixelOffset(header))) return {LoadRefusal::truncated, nullptr};
    // The buffer starts uninitialised. That is enough because a decoder that returns none has
    // written every pixel, and on failure the buffer is dropped.
    std::unique_ptr<std::uint8_t[]> image(new (std::nothrow) std::uint8_t[bytes]);
    if (!image) return {LoadRefusal::outOfMemory, nullptr};
    // Cannot wrap, since the larger byte count has already been found to fit 32 bits.
    const std::uint32_t pixelCount = std::uint32_t(header.width) * header.height;
    const LoadRefusal decoded = header.imageType == rawTrueColour
                                    ? decodeRaw(in, image.get(), pixelCount, bytesPerPixel)
                                    : decodeRunLength(in, image.get(), pixelCount, bytesPerPixel);
    if (decoded != LoadRefusal::none) return {decoded, nullptr};
    if (header.descriptor & topRowFirst) turnOver(image.get(), header);
    return {LoadRefusal::none, std::move(image)};
}
