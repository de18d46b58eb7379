// Fuzzes the TGA reader with whole files, header and body, as the builder hands them over.
#include "textures/tga_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TgaHeader header{};
    if (!readTgaHeader(data, size, header) || screenTgaHeader(header) != LoadRefusal::none) return 0;
    const std::uint32_t bytes = imageBytes(header.width, header.height, tgaBytesPerPixel(header));
    const TgaPixels image = decodeTgaPixels(data + tgaHeaderBytes, size - tgaHeaderBytes, header);
    // Read the whole image, so a buffer shorter than the header promises shows up under ASan.
    volatile std::uint8_t sink = 0;
    if (image.pixels)
        for (std::uint32_t i = 0; i < bytes; ++i) sink = sink ^ image.pixels[i];
    return 0;
}
