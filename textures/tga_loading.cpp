// TGA images from a file, and from a resource through the temporary file.
#include "textures/image_texture_builder.h"

#include "platform/process/resources.h"
#include "textures/picture_plan.h"
#include "textures/texture_sizing.h"
#include "textures/tga_reader.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace {

// Deleter for the unique_ptr that owns an opened file, so each refusal after fopen still closes
// it. A unique_ptr holding null never calls its deleter, so a failed fopen does not reach fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Up to limit bytes of what is left in the file; the buffer grows only with data that is there.
std::vector<std::uint8_t> readUpTo(std::FILE* file, std::uint64_t limit) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    // The limit comes from the header's claims, so it only bounds the reading. With a limit of
    // 100000, the first pass asks for 65536 bytes and the second for 34464; whatever follows in
    // the file stays unread.
    while (bytes.size() < limit) {
        const std::size_t wanted = std::size_t(std::min<std::uint64_t>(sizeof chunk, limit - bytes.size()));
        const std::size_t got = std::fread(chunk, 1, wanted, file);
        bytes.insert(bytes.end(), chunk, chunk + got);
        // A short read is the end of the file or a read error. Both just end the loop, and
        // decodeTgaPixels finds out whether the bytes suffice.
        if (got < wanted) break;
    }
    return bytes;
}

// gluScaleImage reads and writes rows as the pixel store says; ours are tightly packed.
class TightPixelRows {
public:
    // With an alignment of 4, a 5-pixel GL_RGB row of 15 bytes would be stepped over as 16, and
    // each following row would slip by a byte.
    TightPixelRows() {
        glGetIntegerv(GL_PACK_ALIGNMENT, &pack_);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack_);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TightPixelRows() {
        glPixelStorei(GL_PACK_ALIGNMENT, pack_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpack_);
    }

private:
    GLint pack_ = 4;
    GLint unpack_ = 4;
};

}  // namespace

int ImageTextureBuilder::loadTgaFile(const char* path, TextureInfo& info) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) return refuse(LoadRefusal::cannotOpen);
    return loadTgaStream(file.get(), info);
}

// Reads from the stream's current position, which must be the header's first byte. The caller
// keeps ownership and closes the file.
int ImageTextureBuilder::loadTgaStream(std::FILE* file, TextureInfo& info) {
    std::uint8_t headerBytes[tgaHeaderBytes];
    TgaHeader header{};
    if (!readTgaHeader(headerBytes, std::fread(headerBytes, 1, sizeof headerBytes, file), header))
        return refuse(LoadRefusal::truncated);

    // The record holds the header's values even when the image is refused.
    const unsigned bytesPerPixel = tgaBytesPerPixel(header);
    info.width = header.width;
    info.height = header.height;
    info.bitsPerPixel = header.pixelDepth;
    info.format = bytesPerPixel == 3 ? GL_RGB : GL_RGBA;
    const LoadRefusal screened = screenTgaHeader(header);
    if (screened != LoadRefusal::none) return refuse(screened);
    int width = 0, height = 0;
    // With a large enough GL maximum, a 300 x 200 image becomes 256 x 256, or 128 x 128 when
    // fullSize is off.
    textureSizeFor(header.width, header.height, maxTextureSize(), fullSize != 0, width, height);
    // Checked before the body is read, so a header claiming a huge image is refused before large
    // buffers exist.
    if (tgaLoadBytes(header, width, height) > decodeBudgetBytes) return refuse(LoadRefusal::overBudget);

    const std::vector<std::uint8_t> body = readUpTo(file, tgaBodyLimit(header));
    TgaPixels image = decodeTgaPixels(body.data(), body.size(), header);
    if (image.refusal != LoadRefusal::none) return refuse(image.refusal);
    std::unique_ptr<std::uint8_t[]> pixels = std::move(image.pixels);

    if (width != header.width || height != header.height) {
        std::unique_ptr<std::uint8_t[]> scaled(new (std::nothrow)
                                                   std::uint8_t[std::size_t(width) * height * bytesPerPixel]);
        if (!scaled) return refuse(LoadRefusal::outOfMemory);
        // Lives to the end of this block, so the former alignments are back before uploadTexture
        // runs.
        const TightPixelRows tight;
        gluScaleImage(info.format, header.width, header.height, GL_UNSIGNED_BYTE, pixels.get(), width, height,
                      GL_UNSIGNED_BYTE, scaled.get());
        pixels = std::move(scaled);
        // uploadTexture takes the sides from the record, so they must describe the scaled pixels
        // by then.
        info.width = width;
        info.height = height;
    }

    // The name is generated after the last possible refusal, so a refused load leaves no texture
    // behind.
    glGenTextures(1, &info.textureId);
    uploadTexture(info, pixels.get());
    lastRefusal_ = LoadRefusal::none;
    return 1;
}

int ImageTextureBuilder::loadTgaResource(std::uint16_t id, const char* typeName, TextureInfo& info) {
    const platform::ResourceBytes resource = platform::resourceBytes(id, typeName);
    if (!resource.found) return refuse(LoadRefusal::missingResource);
    if (resource.size == 0) return refuse(LoadRefusal::emptyData);
    return loadViaTempFile(resource.bytes, resource.size, info, SourceKind::Tga);
}
