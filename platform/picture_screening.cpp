// Tells JPEG, GIF, PNG and BMP data by its signature and reads the size it declares; every
// read checks the end.
#include "platform/picture_screening.h"

#include <cstring>

namespace platform {
namespace {

class HeaderReader {
public:
    HeaderReader(const std::uint8_t* bytes, std::size_t count) : bytes_(bytes), count_(count) {}
    bool has(std::size_t offset, std::size_t length) const { return offset <= count_ && length <= count_ - offset; }
    bool startsWith(const char* magic) const {
        const std::size_t length = std::strlen(magic);
        return has(0, length) && std::memcmp(bytes_, magic, length) == 0;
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

bool oversized(std::uint64_t width, std::uint64_t height) { return width * height > maxPicturePixels; }

bool isStartOfFrame(std::uint32_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the markers up to the first frame header as the decoder does: bytes between segments
// that are not a marker are skipped, not taken as the end.
bool jpegRefused(const HeaderReader& in) {
    std::size_t at = 2;
    while (in.has(at, 2)) {
        const std::uint32_t marker = in.byte(at + 1);
        if (in.byte(at) != 0xFF || marker == 0xFF || marker == 0x00) {  // stray, fill or stuffed byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return false;  // scan or end before any frame
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (isStartOfFrame(marker)) {
            if (!in.has(at + 5, 4)) return false;
            return oversized(in.bigEndian16(at + 7), in.bigEndian16(at + 5));
        }
        if (!in.has(at + 2, 2)) return false;
        at += 2 + in.bigEndian16(at + 2);
    }
    return false;
}

// The decoder draws the first image, whose descriptor follows the global colour table and
// any extension blocks.
bool gifRefused(const HeaderReader& in) {
    if (!in.has(10, 3)) return false;
    const std::uint32_t screenFlags = in.byte(10);
    std::size_t at = 13 + ((screenFlags & 0x80) ? 3u << ((screenFlags & 7) + 1) : 0);
    while (in.has(at, 1)) {
        const std::uint32_t introducer = in.byte(at);
        if (introducer == 0x2C) {
            if (!in.has(at + 5, 4)) return false;
            return oversized(in.littleEndian16(at + 5), in.littleEndian16(at + 7));
        }
        if (introducer == 0x3B) return false;  // trailer: no image
        if (introducer == 0x21) {
            at += 2;  // introducer and label, then data sub-blocks up to an empty one
            while (in.has(at, 1) && in.byte(at) != 0) at += 1 + in.byte(at);
        }
        ++at;  // the decoder skips stray bytes between blocks too
    }
    return false;
}

bool pngRefused(const HeaderReader& in) {
    if (!in.has(16, 8)) return false;
    return oversized(in.bigEndian32(16), in.bigEndian32(20));
}

bool bmpRefused(const HeaderReader& in) {
    if (!in.has(18, 8)) return false;
    const auto height = static_cast<std::int32_t>(in.littleEndian32(22));  // negative: rows top-down
    const std::uint64_t rows = height < 0 ? std::uint64_t(-std::int64_t(height)) : std::uint64_t(height);
    return oversized(in.littleEndian32(18), rows);
}

}  // namespace

PictureFormat screenPicture(const std::uint8_t* bytes, std::size_t count) {
    const HeaderReader in(bytes, count);
    if (in.startsWith("\xFF\xD8")) return jpegRefused(in) ? PictureFormat::refused : PictureFormat::jpeg;
    if (in.startsWith("GIF87a") || in.startsWith("GIF89a"))
        return gifRefused(in) ? PictureFormat::refused : PictureFormat::gif;
    if (in.startsWith("\x89PNG\r\n\x1A\n")) return pngRefused(in) ? PictureFormat::refused : PictureFormat::png;
    if (in.startsWith("BM")) return bmpRefused(in) ? PictureFormat::refused : PictureFormat::bmp;
    return PictureFormat::refused;
}

}  // namespace platform
