// The builder's settings and the choice of loader by source kind.
#include "textures/image_texture_builder.h"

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
