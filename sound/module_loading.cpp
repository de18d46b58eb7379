// libmikmod reads a module straight out of its resource block.
#include "sound/module_loading.h"

#include "sound/intro_sound.h"
#include "sound/resource_reader.h"

#include <cstdint>

void Sound_RegisterLoadersOnce() {
    CHAR* registered = MikMod_InfoLoader();
    const bool none = registered == nullptr || registered[0] == '\0';
    MikMod_free(registered);
    if (none) MikMod_RegisterAllLoaders();
}

MODULE* Player_LoadResource(int id, int maxChannels, BOOL curious) {
    ResourceReader* reader = ResourceReader_New(static_cast<std::uint16_t>(id));
    if (!reader) return nullptr;
    MODULE* module = Player_LoadGeneric(&reader->core, maxChannels, curious);
    // Nothing the library keeps refers to the reader or the block.
    ResourceReader_Free(reader);
    return module;
}

MODULE* Sound_StartIntroModule() {
    MODULE* module = Player_LoadResource(introSound::moduleId, introSound::moduleChannels, 0);
    // The player ignores a null module.
    Player_Start(module);
    return module;
}
