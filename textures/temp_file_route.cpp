// Image bytes held in memory, loaded by path through a temporary file of a fixed name.
#include "textures/image_texture_builder.h"

#include "platform/temp_file.h"

namespace {

constexpr const char* tempFileName = "glTEMP$$.tmp";

}  // namespace

int ImageTextureBuilder::loadViaTempFile(const void* bytes, std::size_t count, TextureInfo& info,
                                         std::int32_t kind) {
    char path[maxPathChars];
    if (!platform::pathInCurrentDirectory(tempFileName, path, sizeof path)) return 0;
    if (!platform::writeNewPrivateFile(path, bytes, count)) return 0;
    info.sourceKind = kind;
    // The picture loader keys whatever the kind; only the TGA kind picks the TGA reader.
    const int loaded = kind == Tga ? loadTgaFile(path, info) : loadPictureFile(path, info);
    platform::deleteFile(path);
    return loaded;
}
