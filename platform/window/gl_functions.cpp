/*
 * Leaves the lookup of GL entry points to SDL's loaded driver.
 */
#include "platform/window/gl_functions.h"

#include <SDL.h>

namespace platform {

void* glFunction(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace platform
