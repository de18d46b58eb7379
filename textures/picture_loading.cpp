// Pictures, from a resource or a file: decode, draw at the texture size, convert, upload.
#include "textures/image_texture_builder.h"

#include "platform/picture.h"
#include "platform/resources.h"
#include "textures/image_bytes.h"
#include "textures/pixel_conversion.h"

#include <GL/gl.h>

#include <cstring>
#include <memory>
#include <new>

int ImageTextureBuilder::loadPictureResource(std::uint16_t id, const char* typeName, TextureInfo& info) {
    const platform::ResourceHandle resource = platform::findResource(id, typeName);
    if (!resource) return 0;
    const std::uint32_t size = platform::sizeofResource(resource);
    const void* bytes = platform::lockResource(resource);
    if (size == 0 || !bytes) return 0;
    // The resource's bytes are read-only and stay for the whole run, so they are decoded in place.
    platform::Picture* picture = platform::decodePicture(bytes, size);
    if (!picture) return 0;
    return makePictureTexture(picture, info, colorKeyEnabled && info.sourceKind != Picture);
}

int ImageTextureBuilder::loadPictureFile(const char* path, TextureInfo& info) {
    if (std::strlen(path) >= maxPathChars) return 0;
    platform::Picture* picture = platform::decodePictureFile(path);
    if (!picture) return 0;
    return makePictureTexture(picture, info, colorKeyEnabled != 0);
}

int ImageTextureBuilder::makePictureTexture(platform::Picture* decoded, TextureInfo& info, bool keyed) {
    const std::unique_ptr<platform::Picture, void (*)(platform::Picture*)> picture(decoded,
                                                                                   platform::releasePicture);
    const int pixelWidth = platform::mulDiv(platform::pictureWidthHimetric(*picture), platform::screenPixelsPerInch,
                                            platform::himetricPerInch);
    const int pixelHeight = platform::mulDiv(platform::pictureHeightHimetric(*picture),
                                             platform::screenPixelsPerInch, platform::himetricPerInch);
    int width = 0, height = 0;
    textureSize(pixelWidth, pixelHeight, width, height);

    const std::uint32_t bytes = imageBytes(width, height, 4);
    if (bytes == 0) return 0;
    const std::unique_ptr<std::uint8_t[]> bitmap(new (std::nothrow) std::uint8_t[bytes]);
    if (!bitmap) return 0;
    platform::renderPicture(*picture, width, height, bitmap.get());

    const std::size_t pixels = std::size_t(width) * height;
    if (keyed)
        convertPixelsKeyed(bitmap.get(), pixels, keyRed, keyGreen, keyBlue);
    else
        convertPixelsPlain(bitmap.get(), pixels);

    info.width = width;
    info.height = height;
    info.bitsPerPixel = 32;
    info.format = GL_RGBA;
    glGenTextures(1, &info.textureId);
    uploadTexture(info, bitmap.get());
    return 1;
}
