// Player_LoadResource: a module loaded in place from a resource of the executable.
#pragma once

#include <mikmod.h>

// The module in resource id (taken as 16 bits) under "RT_RCDATA", or nullptr; the caller owns it
// and frees it with Player_Free. maxChannels and curious as for Player_LoadGeneric.
MODULE* Player_LoadResource(int id, int maxChannels, BOOL curious);
