// The builder's loads: its settings, the choice of loader by source kind, pictures and TGA
// images from a resource or a file, and the route through a private temporary file. What it
// asks of GL for the sides and the upload is in texture_upload.cpp.
#include "textures/image_texture_builder.h"

#include "platform/process/resources.h"
#include "platform/process/temp_file.h"
#include "textures/picture_bitmap.h"
#include "textures/picture_plan.h"
#include "textures/pixel_conversion.h"
#include "textures/tga_reader.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

ImageTextureBuilder::ImageTextureBuilder()
    : colorKeyEnabled(1), fullSize(1), mipmapNearest(0), filterMode(0), keyRed(0), keyGreen(0), keyBlue(0) {}

ImageTextureBuilder::~ImageTextureBuilder() = default;

void ImageTextureBuilder::setFullSize(std::uint8_t value) { fullSize = value; }

int ImageTextureBuilder::refuse(LoadRefusal why) {
    lastRefusal_ = why;
    return 0;
}

int ImageTextureBuilder::loadFromResource(std::uint16_t id, const char* typeName, TextureInfo& info,
                                          SourceKind kind) {
    switch (kind) {
    case SourceKind::Picture:
    case SourceKind::KeyedPicture:
        info.sourceKind = kind;
        return loadPictureResource(id, typeName, info);
    case SourceKind::RecordOnly:
        info.sourceKind = kind;
        return refuse(LoadRefusal::kindLoadsNothing);
    case SourceKind::Tga:
        info.sourceKind = kind;
        return loadTgaResource(id, typeName, info);
    }
    return refuse(LoadRefusal::unknownKind);
}

// Pictures: drawn into the texture's bitmap, converted, uploaded.

int ImageTextureBuilder::loadPictureResource(std::uint16_t id, const char* typeName, TextureInfo& info) {
    const platform::ResourceBytes resource = platform::resourceBytes(id, typeName);
    if (!resource.found) return refuse(LoadRefusal::missingResource);
    // The resource's bytes are read-only and stay for the whole run, so they are decoded in place.
    return loadPictureBytes(resource.bytes, resource.size, info,
                            colorKeyEnabled && info.sourceKind != SourceKind::Picture);
}

int ImageTextureBuilder::loadPictureFile(const char* path, TextureInfo& info) {
    if (std::strlen(path) >= maxPathChars) return refuse(LoadRefusal::pathTooLong);
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) return refuse(LoadRefusal::cannotOpen);
    return loadPictureStream(file.get(), info);
}

// Read whole first, so that files go through the same screening as bytes in memory; a file
// larger than the budget could never be decoded within it.
int ImageTextureBuilder::loadPictureStream(std::FILE* file, TextureInfo& info) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        if (bytes.size() + got > decodeBudgetBytes) return refuse(LoadRefusal::tooLarge);
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (std::ferror(file)) return refuse(LoadRefusal::cannotOpen);
    return loadPictureBytes(bytes.data(), bytes.size(), info, colorKeyEnabled != 0);
}

int ImageTextureBuilder::loadPictureBytes(const std::uint8_t* bytes, std::size_t count, TextureInfo& info,
                                          bool keyed) {
    const PictureBitmap bitmap = drawPictureBitmap(bytes, count, {maxTextureSize(), fullSize != 0});
    if (bitmap.refusal != LoadRefusal::none) return refuse(bitmap.refusal);

    const std::size_t pixels = std::size_t(bitmap.width) * bitmap.height;
    if (keyed)
        convertPixelsKeyed(bitmap.pixels.get(), pixels, keyRed, keyGreen, keyBlue);
    else
        convertPixelsPlain(bitmap.pixels.get(), pixels);

    info.width = bitmap.width;
    info.height = bitmap.height;
    info.bitsPerPixel = 32;
    info.format = GL_RGBA;
    glGenTextures(1, &info.textureId);
    uploadTexture(info, bitmap.pixels.get());
    lastRefusal_ = LoadRefusal::none;
    return 1;
}

// TGA images: from a file, and from a resource through the temporary file.

namespace {

// Up to limit bytes of what is left in the file; the buffer grows only with data that is there.
std::vector<std::uint8_t> readUpTo(std::FILE* file, std::uint64_t limit) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    while (bytes.size() < limit) {
        const std::size_t wanted = std::size_t(std::min<std::uint64_t>(sizeof chunk, limit - bytes.size()));
        const std::size_t got = std::fread(chunk, 1, wanted, file);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < wanted) break;
    }
    return bytes;
}

// gluScaleImage reads and writes rows as the pixel store says; ours are tightly packed.
class TightPixelRows {
public:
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
    textureSizeFor(header.width, header.height, maxTextureSize(), fullSize != 0, width, height);
    if (tgaLoadBytes(header, width, height) > decodeBudgetBytes) return refuse(LoadRefusal::overBudget);

    const std::vector<std::uint8_t> body = readUpTo(file, tgaBodyLimit(header));
    TgaPixels image = decodeTgaPixels(body.data(), body.size(), header);
    if (image.refusal != LoadRefusal::none) return refuse(image.refusal);
    std::unique_ptr<std::uint8_t[]> pixels = std::move(image.pixels);

    if (width != header.width || height != header.height) {
        std::unique_ptr<std::uint8_t[]> scaled(new (std::nothrow)
                                                   std::uint8_t[std::size_t(width) * height * bytesPerPixel]);
        if (!scaled) return refuse(LoadRefusal::outOfMemory);
        const TightPixelRows tight;
        gluScaleImage(info.format, header.width, header.height, GL_UNSIGNED_BYTE, pixels.get(), width, height,
                      GL_UNSIGNED_BYTE, scaled.get());
        pixels = std::move(scaled);
        info.width = width;
        info.height = height;
    }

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

// Image bytes held in memory, loaded through a private temporary file read back by descriptor.
int ImageTextureBuilder::loadViaTempFile(const void* bytes, std::size_t count, TextureInfo& info,
                                         SourceKind kind) {
    const std::unique_ptr<std::FILE, FileCloser> file(platform::writePrivateTempFile(bytes, count));
    if (!file) return refuse(LoadRefusal::tempFileFailed);
    info.sourceKind = kind;
    // The picture loader keys whatever the kind, as a file load does; only the TGA kind
    // picks the TGA reader.
    return kind == SourceKind::Tga ? loadTgaStream(file.get(), info) : loadPictureStream(file.get(), info);
}
