/*
 * Takes an empty loader listing from the library as the sign that nothing is registered yet.
 */
#include "sound/module_loaders.h"

#include <mikmod.h>

void Sound_RegisterLoadersOnce() {
    CHAR* registered = MikMod_InfoLoader();
    const bool none = registered == nullptr || registered[0] == '\0';
    MikMod_free(registered);
    if (none) MikMod_RegisterAllLoaders();
}
