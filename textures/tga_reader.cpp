// TGA decoding: every read checks the end of the data first; nothing is written past the image.
#include "textures/tga_reader.h"

#include "textures/image_bytes.h"

#include <new>

namespace {

constexpr std::uint8_t rawTrueColour = 2;
constexpr std::uint8_t runLengthTrueColour = 10;
constexpr unsigned maxPacketPixels = 128;

// The bytes still to be read, and the end that every read is checked against.
class ByteReader {
public:
    ByteReader(const std::uint8_t* bytes, std::size_t count) : next_(bytes), left_(count) {}
    std::size_t left() const { return left_; }
    bool skip(std::size_t count) {
        if (count > left_) return false;
        next_ += count;
        left_ -= count;
        return true;
    }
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
    out[0] = stored[2];
    out[1] = stored[1];
    out[2] = stored[0];
    if (bytesPerPixel == 4) out[3] = stored[3];
}

bool decodeRaw(ByteReader& in, std::uint8_t* image, std::uint32_t pixelCount, unsigned bytesPerPixel) {
    const std::uint8_t* stored = in.take(std::size_t(pixelCount) * bytesPerPixel);
    if (!stored) return false;
    for (std::uint32_t pixel = 0; pixel < pixelCount; ++pixel)
        putPixel(image + std::size_t(pixel) * bytesPerPixel, stored + std::size_t(pixel) * bytesPerPixel,
                 bytesPerPixel);
    return true;
}

// Packets run across row ends; the image is one sequence of pixels.
bool decodeRunLength(ByteReader& in, std::uint8_t* image, std::uint32_t pixelCount, unsigned bytesPerPixel) {
    std::uint32_t written = 0;
    while (written < pixelCount) {
        const std::uint8_t* header = in.take(1);
        if (!header) return false;
        const bool run = *header >= 128;
        const unsigned repeats = run ? *header - 127u : *header + 1u;  // 1 to 128 pixels either way
        if (repeats > pixelCount - written) return false;
        const std::uint8_t* stored = nullptr;
        for (unsigned i = 0; i < repeats; ++i) {
            if (!run || i == 0) stored = in.take(bytesPerPixel);
            if (!stored) return false;
            putPixel(image + std::size_t(written++) * bytesPerPixel, stored, bytesPerPixel);
        }
    }
    return true;
}

// The fewest bytes that could fill the image, checked before the buffer is allocated.
std::uint64_t tgaBodyMinimum(const TgaHeader& header) {
    const std::uint64_t pixels = std::uint64_t(header.width) * header.height;
    const unsigned bytesPerPixel = tgaBytesPerPixel(header);
    if (header.imageType == rawTrueColour) return header.idLength + pixels * bytesPerPixel;
    const std::uint64_t packets = (pixels + maxPacketPixels - 1) / maxPacketPixels;
    return header.idLength + packets * (1 + bytesPerPixel);
}

}  // namespace

bool readTgaHeader(const std::uint8_t* bytes, std::size_t count, TgaHeader& header) {
    if (count < tgaHeaderBytes) return false;
    header.idLength = bytes[0];
    header.imageType = bytes[2];
    header.width = static_cast<std::uint16_t>(bytes[12] | bytes[13] << 8);
    header.height = static_cast<std::uint16_t>(bytes[14] | bytes[15] << 8);
    header.pixelDepth = bytes[16];
    return true;
}

bool tgaHeaderAccepted(const TgaHeader& header) {
    const unsigned bytesPerPixel = tgaBytesPerPixel(header);
    return (header.imageType == rawTrueColour || header.imageType == runLengthTrueColour) && header.width != 0 &&
           header.height != 0 && (bytesPerPixel == 3 || bytesPerPixel == 4);
}

std::uint64_t tgaBodyLimit(const TgaHeader& header) {
    const std::uint64_t pixels = std::uint64_t(header.width) * header.height;
    const unsigned bytesPerPixel = tgaBytesPerPixel(header);
    // A run-length image is longest as one-pixel raw packets: a header byte for every pixel.
    const unsigned storedPerPixel = header.imageType == rawTrueColour ? bytesPerPixel : bytesPerPixel + 1;
    return header.idLength + pixels * storedPerPixel;
}

std::unique_ptr<std::uint8_t[]> decodeTgaPixels(const std::uint8_t* body, std::size_t count,
                                                const TgaHeader& header) {
    if (!tgaHeaderAccepted(header)) return nullptr;
    const unsigned bytesPerPixel = tgaBytesPerPixel(header);
    const std::uint32_t bytes = imageBytes(header.width, header.height, bytesPerPixel);
    if (bytes == 0 || count < tgaBodyMinimum(header)) return nullptr;

    ByteReader in(body, count);
    if (!in.skip(header.idLength)) return nullptr;
    std::unique_ptr<std::uint8_t[]> image(new (std::nothrow) std::uint8_t[bytes]);
    if (!image) return nullptr;
    const std::uint32_t pixelCount = std::uint32_t(header.width) * header.height;
    const bool decoded = header.imageType == rawTrueColour
                             ? decodeRaw(in, image.get(), pixelCount, bytesPerPixel)
                             : decodeRunLength(in, image.get(), pixelCount, bytesPerPixel);
    if (!decoded) return nullptr;
    return image;
}
