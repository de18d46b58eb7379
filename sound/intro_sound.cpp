#include "sound/intro_sound.h"

#include "sound/player_load_resource.h"

MODULE* Sound_StartIntroModule() {
    MODULE* module = Player_LoadResource(introSound::moduleId, introSound::moduleChannels, 0);
    // The player ignores a null module.
    Player_Start(module);
    return module;
}
