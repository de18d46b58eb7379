// Writes small seed files of our own for the fuzzers: TGA files and GIF, JPEG and BMP pictures.
#include "tests/textures/fixture_images.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using fixtures::Bytes;
using fixtures::Rgb;

// Builds each seed in memory and writes it under the folder given on the command line, whose tga/
// and picture/ subfolders must already exist, since opening a file does not create them. The
// pixels follow fixed formulas, so every run makes the same images. The TGA bodies come from
// stored and packets and get their header from the fixtures; variants that need other header
// fields are patched byte by byte afterwards. A file that cannot be written is reported on stderr
// and the remaining ones are still tried.
void write(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

// The factors give neighbouring pixels different values in all four channels, so swapped or
// shifted bytes change the picture; the casts wrap values above 255.
Bytes stored(int count, int bytesPerPixel) {
    std::vector<std::array<std::uint8_t, 4>> pixels;
    for (int i = 0; i < count; ++i)
        pixels.push_back({std::uint8_t(i * 7), std::uint8_t(i * 13), std::uint8_t(255 - i), std::uint8_t(i * 3)});
    return fixtures::tgaStored(pixels, bytesPerPixel);
}

// One run-length packet and one raw packet, together 8 pixels: callers must give the file
// dimensions with that product, such as 4 x 2 or 8 x 1.
Bytes packets(int bytesPerPixel) {
    Bytes body;
    const Bytes run = stored(1, bytesPerPixel), raw = stored(3, bytesPerPixel);
    // The high bit marks a run and the low seven bits hold the count less one, so 128 + 4 repeats
    // the single pixel that follows five times.
    body.push_back(128 + 4);
    body.insert(body.end(), run.begin(), run.end());
    // Without the high bit the packet is raw: 2 announces three pixels, each stored in full.
    body.push_back(2);
    body.insert(body.end(), raw.begin(), raw.end());
    return body;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder holding tga/ and picture/>\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    // Image type 2 is uncompressed true colour and type 10 its run-length form. The pixel count
    // passed to stored must equal width times height, here 4 x 2 = 8.
    write(root + "/tga/raw24_4x2.tga", fixtures::tgaFile(2, 4, 2, 24, stored(8, 3)));
    write(root + "/tga/raw32_3x3.tga", fixtures::tgaFile(2, 3, 3, 32, stored(9, 4)));
    write(root + "/tga/rle24_4x2.tga", fixtures::tgaFile(10, 4, 2, 24, packets(3)));
    write(root + "/tga/rle32_8x1.tga", fixtures::tgaFile(10, 8, 1, 32, packets(4)));
    // The image ID sits between the header and the pixels, so its four bytes go in front, and the
    // same length is passed as the last argument of tgaFile.
    Bytes withId{'s', 'e', 'e', 'd'};
    const Bytes pixels = stored(4, 3);
    withId.insert(withId.end(), pixels.begin(), pixels.end());
    write(root + "/tga/raw24_id4.tga", fixtures::tgaFile(2, 2, 2, 24, withId, 4));

    const auto checker = [](int x, int y) { return (x + y) % 2 ? Rgb{250, 10, 10} : Rgb{0, 0, 0}; };
    write(root + "/picture/checker_8x4.gif", fixtures::gifPicture(8, 4, checker));
    write(root + "/picture/logo_like_19x3.gif", fixtures::gifPicture(19, 3, checker));
    write(root + "/picture/checker_5x3.bmp", fixtures::bmpPicture(5, 3, checker));
    write(root + "/picture/orange_16.jpg", fixtures::jpegPicture(16, 16, Rgb{240, 130, 20}));
    write(root + "/picture/grey_8x24.jpg", fixtures::jpegPicture(8, 24, Rgb{90, 90, 90}));
    write(root + "/picture/alpha_6x5.png", fixtures::pngPicture(6, 5, [](int x, int y) {
              // Over the six columns the last channel climbs from 0 to 5 x 51 = 255, so the
              // picture holds both ends of the alpha range and steps between.
              return fixtures::Rgba{std::uint8_t(40 * x), std::uint8_t(50 * y), 7, std::uint8_t(x * 51)};
          }));
    write(root + "/picture/gif_4x3_on_9x7_screen.gif",
          fixtures::gifOnScreen(fixtures::gifPicture(4, 3, checker), 9, 7, 3, 2, 1));
    // A colour map carried by a true-colour file, and rows stored top row first.
    Bytes mapped(3 * 2, 0x55);
    // The map's six bytes, two entries of three, come before the four pixels, as the format orders
    // them; a reader has to skip them to find the image.
    mapped.insert(mapped.end(), pixels.begin(), pixels.end());
    Bytes mappedTga = fixtures::tgaFile(2, 2, 2, 24, mapped);
    // Byte 1 says that a colour map is present. Bytes 5 and 6 hold its length, low byte first, so
    // setting byte 5 alone is enough for a small count.
    mappedTga[1] = 1;
    mappedTga[5] = 2;   // two entries
    mappedTga[7] = 24;  // of 24 bits
    write(root + "/tga/raw24_colour_map.tga", mappedTga);
    Bytes topFirst = fixtures::tgaFile(10, 4, 2, 24, packets(3));
    // Bit 5 of the image descriptor, the header's last byte, puts the first stored row at the top
    // instead of the bottom.
    topFirst[17] = 0x20;
    write(root + "/tga/rle24_top_row_first.tga", topFirst);
    return 0;
}
