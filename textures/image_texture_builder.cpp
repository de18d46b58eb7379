// The builder's settings and the choice of loader by source kind.
#include "textures/image_texture_builder.h"

ImageTextureBuilder::ImageTextureBuilder()
    : colorKeyEnabled(1), fullSize(1), mipmapNearest(0), filterMode(0), keyRed(0), keyGreen(0), keyBlue(0) {}

ImageTextureBuilder::~ImageTextureBuilder() = default;

void ImageTextureBuilder::setFullSize(std::uint8_t value) { fullSize = value; }

int ImageTextureBuilder::loadFromResource(std::uint16_t id, const char* typeName, TextureInfo& info,
                                          std::int32_t kind) {
    switch (kind) {
    case Picture:
    case KeyedPicture:
        info.sourceKind = kind;
        return loadPictureResource(id, typeName, info);
    case 1:  // recorded, nothing loaded
        info.sourceKind = kind;
        return 0;
    case Tga:
        info.sourceKind = kind;
        return loadTgaResource(id, typeName, info);
    default:
        return 0;
    }
}
