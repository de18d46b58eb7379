// Test pictures through the asset generators' encoders, TGA files byte by byte.
#include "tests/textures/fixture_images.h"

#include "tools/assets/gif_file.h"
#include "tools/assets/jpeg_file.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

namespace fixtures {

// Palette entries are dealt out in order of first use, row by row from the top, so the pixel at
// (0, 0) always gets entry 0. Tests that name a background or transparent entry by number depend
// on this order.
Bytes gifPicture(int width, int height, const PixelColour& colour) {
    assets::Palette palette{};
    std::map<Rgb, std::uint8_t> indexOf;
    assets::IndexedImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb rgb = colour(x, y);
            auto found = indexOf.find(rgb);
            if (found == indexOf.end()) {
                // Checked before the cast below: with 256 colours stored, the next index would
                // wrap to 0 and overwrite the first colour. Exactly 256 colours still pass.
                if (indexOf.size() == 256) throw std::runtime_error("more than 256 colours in a GIF");
                const auto index = static_cast<std::uint8_t>(indexOf.size());
                palette[index] = rgb;
                found = indexOf.emplace(rgb, index).first;
            }
            image.indices[std::size_t(y) * width + x] = found->second;
        }
    return assets::encodeGif(image, palette);
}

Bytes gifPicture(int width, int height, Rgb colour) {
    return gifPicture(width, height, [colour](int, int) { return colour; });
}

namespace {

// Writes the low count bytes of value, lowest first, and drops the rest: 64 with a count of 2
// becomes 40 00 in hex. The bytes must already exist, as nothing is appended.
void putLittleEndian(Bytes& bytes, std::size_t at, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

Bytes pngPicture(int width, int height, const std::function<Rgba(int x, int y)>& colour) {
    Bytes pixels(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba rgba = colour(x, y);
            std::copy(rgba.begin(), rgba.end(), pixels.begin() + (std::size_t(y) * width + x) * 4);
        }
    png_image image;
    // libpng's simplified API requires the structure to be zeroed and its version set before first
    // use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer given, this call only works out the encoded size. The row stride of 0 stands
    // for tightly packed rows, which is how pixels was filled.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("PNG size");
    Bytes png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("PNG encoding");
    // The second call sets size to the bytes really written, so anything left over at the end is
    // cut off.
    png.resize(size);
    return png;
}

// Rewrites header fields only; the compressed pixels and the image's own size stay. The descriptor
// offset holds only while nothing has been inserted before it, so extension blocks must be added
// after this call.
Bytes gifOnScreen(Bytes gif, int screenWidth, int screenHeight, int left, int top, std::uint8_t backgroundIndex) {
    putLittleEndian(gif, 6, std::uint32_t(screenWidth), 2);
    putLittleEndian(gif, 8, std::uint32_t(screenHeight), 2);
    gif[11] = backgroundIndex;
    putLittleEndian(gif, gifImageDescriptor + 1, std::uint32_t(left), 2);
    putLittleEndian(gif, gifImageDescriptor + 3, std::uint32_t(top), 2);
    return gif;
}

Bytes bmpPicture(int width, int height, const PixelColour& colour) {
    // Rows are padded to a multiple of 4 bytes: a width of 3 gives 9, stored as 12.
    const std::size_t rowBytes = (std::size_t(width) * 3 + 3) / 4 * 4;
    constexpr std::size_t headers = 14 + 40;
    Bytes bmp(headers + rowBytes * height, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    putLittleEndian(bmp, 2, static_cast<std::uint32_t>(bmp.size()), 4);
    putLittleEndian(bmp, 10, headers, 4);
    putLittleEndian(bmp, 14, 40, 4);
    putLittleEndian(bmp, 18, width, 4);
    putLittleEndian(bmp, 22, height, 4);
    putLittleEndian(bmp, 26, 1, 2);   // planes
    putLittleEndian(bmp, 28, 24, 2);  // bits a pixel, no compression
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb rgb = colour(x, y);
            // A positive height means the bottom row comes first, so in a picture of height 2 row
            // 0 is written to the second stored row.
            std::uint8_t* pixel = &bmp[headers + (height - 1 - y) * rowBytes + x * 3];
            pixel[0] = rgb[2];
            pixel[1] = rgb[1];
            pixel[2] = rgb[0];
        }
    return bmp;
}

// JPEG is lossy, so a decoded pixel comes only near colour and has to be compared with a
// tolerance.
Bytes jpegPicture(int width, int height, Rgb colour) {
    assets::RgbImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = image.at(x, y);
            pixel[0] = colour[0];
            pixel[1] = colour[1];
            pixel[2] = colour[2];
        }
    return assets::encodeJpeg(image, 90);
}

// idLength goes into the header alone and no ID bytes are added: a reader takes them from the
// front of body. Sides are stored in 16 bits, so 65535 is the largest that survives.
Bytes tgaFile(std::uint8_t imageType, int width, int height, std::uint8_t pixelDepth, const Bytes& body,
              std::uint8_t idLength) {
    Bytes file(18 + body.size(), 0);
    file[0] = idLength;
    file[2] = imageType;
    file[12] = static_cast<std::uint8_t>(width);
    file[13] = static_cast<std::uint8_t>(width >> 8);
    file[14] = static_cast<std::uint8_t>(height);
    file[15] = static_cast<std::uint8_t>(height >> 8);
    file[16] = pixelDepth;
    std::copy(body.begin(), body.end(), file.begin() + 18);
    return file;
}

Bytes tgaStored(const std::vector<std::array<std::uint8_t, 4>>& rgbaPixels, int bytesPerPixel) {
    Bytes stored;
    for (const auto& pixel : rgbaPixels) {
        stored.insert(stored.end(), {pixel[2], pixel[1], pixel[0]});
        if (bytesPerPixel == 4) stored.push_back(pixel[3]);
    }
    return stored;
}

}  // namespace fixtures
