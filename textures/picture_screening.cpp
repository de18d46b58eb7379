// Tells JPEG, GIF, PNG and BMP data by its signature and reads the size it declares; every
// read checks the end.
#include "textures/picture_screening.h"

#include <cstring>

namespace {

class HeaderReader {
public:
    HeaderReader(const std::uint8_t* bytes, std::size_t count) : bytes_(bytes), count_(count) {}
    bool has(std::size_t offset, std::size_t length) const { return offset <= count_ && length <= count_ - offset; }
    bool startsWith(const char* magic) const {
        const std::size_t length = std::strlen(magic);
        return has(0, length) && std::memcmp(bytes_, magic, length) == 0;
    }
    bool holds(std::size_t offset, const char* text) const {
        const std::size_t length = std::strlen(text);
        return has(offset, length) && std::memcmp(bytes_ + offset, text, length) == 0;
    }
    std::uint32_t byte(std::size_t offset) const { return bytes_[offset]; }
    std::uint32_t littleEndian16(std::size_t offset) const { return byte(offset) | byte(offset + 1) << 8; }
    std::uint32_t bigEndian16(std::size_t offset) const { return byte(offset) << 8 | byte(offset + 1); }
    std::uint32_t bigEndian32(std::size_t offset) const {
        return bigEndian16(offset) << 16 | bigEndian16(offset + 2);
    }
    std::uint32_t littleEndian32(std::size_t offset) const {
        return littleEndian16(offset) | littleEndian16(offset + 2) << 16;
    }

private:
    const std::uint8_t* bytes_;
    std::size_t count_;
};

PictureHeader refused(LoadRefusal why) { return {why, PictureFormat::jpeg, 0, 0, 0, false}; }

PictureHeader sized(PictureFormat format, std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height == 0) return refused(LoadRefusal::badHeader);
    if (width > maxPictureSide || height > maxPictureSide) return refused(LoadRefusal::tooLarge);
    return {LoadRefusal::none, format, std::uint32_t(width), std::uint32_t(height), 0, false};
}

bool isStartOfFrame(std::uint32_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the markers up to the first frame header as the decoder does: bytes between segments
// that are not a marker are skipped, not taken as the end.
PictureHeader screenJpeg(const HeaderReader& in) {
    std::size_t at = 2;
    while (in.has(at, 2)) {
        const std::uint32_t marker = in.byte(at + 1);
        if (in.byte(at) != 0xFF || marker == 0xFF || marker == 0x00) {  // stray, fill or stuffed byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return refused(LoadRefusal::badHeader);  // no frame first
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (isStartOfFrame(marker)) {
            if (!in.has(at + 5, 5)) return refused(LoadRefusal::truncated);
            PictureHeader header = sized(PictureFormat::jpeg, in.bigEndian16(at + 7), in.bigEndian16(at + 5));
            header.components = in.byte(at + 9);
            if (header.refusal == LoadRefusal::none && header.components == 0) return refused(LoadRefusal::badHeader);
            // Progressive frames: SOF2, SOF6, SOF10, SOF14.
            header.progressive = (marker & 0x03) == 0x02;
            return header;
        }
        if (!in.has(at + 2, 2)) return refused(LoadRefusal::truncated);
        at += 2 + in.bigEndian16(at + 2);
    }
    return refused(LoadRefusal::truncated);
}

// The size is the logical screen's; the first image, after the global colour table and any
// extension blocks, must be there and not empty.
PictureHeader screenGif(const HeaderReader& in) {
    if (!in.has(10, 3)) return refused(LoadRefusal::truncated);
    const PictureHeader screen = sized(PictureFormat::gif, in.littleEndian16(6), in.littleEndian16(8));
    if (screen.refusal != LoadRefusal::none) return screen;
    const std::uint32_t screenFlags = in.byte(10);
    std::size_t at = 13 + ((screenFlags & 0x80) ? 3u << ((screenFlags & 7) + 1) : 0);
    while (in.has(at, 1)) {
        const std::uint32_t introducer = in.byte(at);
        if (introducer == 0x2C) {
            if (!in.has(at + 5, 4)) return refused(LoadRefusal::truncated);
            const bool empty = in.littleEndian16(at + 5) == 0 || in.littleEndian16(at + 7) == 0;
            return empty ? refused(LoadRefusal::badHeader) : screen;
        }
        if (introducer == 0x3B) return refused(LoadRefusal::badHeader);  // trailer: no image
        if (introducer != 0x21) return refused(LoadRefusal::corruptData);
        at += 2;  // introducer and label, then data sub-blocks up to an empty one
        while (in.has(at, 1) && in.byte(at) != 0) at += 1 + in.byte(at);
        ++at;
    }
    return refused(LoadRefusal::truncated);
}

PictureHeader screenPng(const HeaderReader& in) {
    if (!in.has(16, 8)) return refused(LoadRefusal::truncated);
    if (!in.holds(12, "IHDR")) return refused(LoadRefusal::badHeader);
    return sized(PictureFormat::png, in.bigEndian32(16), in.bigEndian32(20));
}

// An OS/2 core header (12 bytes) holds 16-bit sides; the others 32-bit ones, a negative
// height meaning rows stored top-down.
PictureHeader screenBmp(const HeaderReader& in) {
    if (!in.has(14, 4)) return refused(LoadRefusal::truncated);
    if (in.littleEndian32(14) == 12) {
        if (!in.has(18, 4)) return refused(LoadRefusal::truncated);
        return sized(PictureFormat::bmp, in.littleEndian16(18), in.littleEndian16(20));
    }
    if (!in.has(18, 8)) return refused(LoadRefusal::truncated);
    const auto width = static_cast<std::int32_t>(in.littleEndian32(18));
    const auto height = static_cast<std::int32_t>(in.littleEndian32(22));
    if (width < 0) return refused(LoadRefusal::badHeader);
    const std::uint64_t rows = height < 0 ? std::uint64_t(-std::int64_t(height)) : std::uint64_t(height);
    return sized(PictureFormat::bmp, std::uint64_t(width), rows);
}

}  // namespace

PictureHeader screenPicture(const std::uint8_t* bytes, std::size_t count) {
    const HeaderReader in(bytes, count);
    if (count == 0) return refused(LoadRefusal::emptyData);
    if (in.startsWith("\xFF\xD8")) return screenJpeg(in);
    if (in.startsWith("GIF87a") || in.startsWith("GIF89a")) return screenGif(in);
    if (in.startsWith("\x89PNG\r\n\x1A\n")) return screenPng(in);
    if (in.startsWith("BM")) return screenBmp(in);
    return refused(LoadRefusal::unknownFormat);
}
