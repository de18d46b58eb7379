// Modules into libmikmod: the loaders registered once, a module read in place from a resource
// of the executable, and the intro's own module started.
#pragma once

#include <mikmod.h>

// Registers every loader the library offers unless some are registered already. The library
// appends a loader to its list without looking, so a second MikMod_RegisterAllLoaders ties the
// list into a loop and the next load never returns.
void Sound_RegisterLoadersOnce();

// The module in resource id (taken as 16 bits) under "RT_RCDATA", or nullptr; the caller owns it
// and frees it with Player_Free. maxChannels and curious as for Player_LoadGeneric.
MODULE* Player_LoadResource(int id, int maxChannels, BOOL curious);

// The intro's module from the resources, started, or nullptr when it cannot be loaded (the
// library's error number says why); needs libmikmod initialised. The caller stops and frees it.
MODULE* Sound_StartIntroModule();
