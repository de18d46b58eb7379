// libjpeg's compressor writing into memory.
#include "tools/assets/jpeg_file.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace assets {

// Compresses an RGB image into an in-memory JPEG with libjpeg, one scanline per call, and hands
// the finished bytes back as a vector that owns them.
std::vector<std::uint8_t> encodeJpeg(const RgbImage& image, int quality) {
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    compressor.err = jpeg_std_error(&errors);  // exits with a message on failure
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compressor, &buffer, &size);

    compressor.image_width = image.width;
    compressor.image_height = image.height;
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    // The defaults depend on the colour space set above and overwrite the coding settings, so this
    // call stands between the two groups.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    compressor.optimize_coding = TRUE;
    compressor.dct_method = JDCT_ISLOW;
    // The defaults halve the chroma resolution for colour input; factors of 1 keep all three
    // components at full size.
    for (int c = 0; c < 3; ++c) {
        compressor.comp_info[c].h_samp_factor = 1;
        compressor.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&image.pixels[compressor.next_scanline * image.width * 3u]);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);

    // Pointer and size are final only after jpeg_finish_compress. Destroying the compressor does
    // not release this malloc'ed buffer, hence the free after the copy.
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

}  // namespace assets
