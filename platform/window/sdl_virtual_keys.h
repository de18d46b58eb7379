// SDL key codes to Win32 virtual-key codes.
#pragma once

#include <SDL.h>

namespace platform {

// 0 for keys the program has no code for.
int virtualKeyFromSdl(SDL_Keycode key);

}  // namespace platform
