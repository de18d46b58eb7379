// Image bytes held in memory, loaded through a private temporary file read back by descriptor.
#include "textures/image_texture_builder.h"

#include "platform/process/temp_file.h"

#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

int ImageTextureBuilder::loadViaTempFile(const void* bytes, std::size_t count, TextureInfo& info,
                                         SourceKind kind) {
    const std::unique_ptr<std::FILE, FileCloser> file(platform::writePrivateTempFile(bytes, count));
    if (!file) return refuse(LoadRefusal::tempFileFailed);
    info.sourceKind = kind;
    // The picture loader keys whatever the kind, as a file load does; only the TGA kind
    // picks the TGA reader.
    return kind == SourceKind::Tga ? loadTgaStream(file.get(), info) : loadPictureStream(file.get(), info);
}
