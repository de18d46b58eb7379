// Pictures, from a resource or a file: drawn into the texture's bitmap, converted, uploaded.
#include "textures/image_texture_builder.h"

#include "platform/process/resources.h"
#include "textures/picture_bitmap.h"
#include "textures/picture_plan.h"
#include "textures/pixel_conversion.h"

#include <GL/gl.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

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
