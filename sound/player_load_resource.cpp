// Player_LoadResource: libmikmod reads the module straight out of the resource block.
#include "sound/player_load_resource.h"

#include "sound/resource_reader.h"

#include <cstdint>

MODULE* Player_LoadResource(int id, int maxChannels, BOOL curious) {
    ResourceReader* reader = ResourceReader_New(static_cast<std::uint16_t>(id));
    if (!reader) return nullptr;
    MODULE* module = Player_LoadGeneric(&reader->core, maxChannels, curious);
    // Nothing the library keeps refers to the reader or the block.
    ResourceReader_Free(reader);
    return module;
}
