// SDL's Wayland driver sends a quit event when its connection to the compositor fails; the
// connection then holds an error for good.
#include "platform/window/display_loss_report.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client.h>

#include <cstdlib>

namespace platform {

const char* brokenWaylandDisplay() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
    if (wl_display_get_error(info.info.wl.display) == 0) return nullptr;
    // libwayland's own choice of a display when none is named.
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name && *name ? name : "wayland-0";
}

}  // namespace platform
