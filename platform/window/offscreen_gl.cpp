// The offscreen context on SDL's offscreen video driver, which makes an EGL pbuffer on Mesa:
// no X server, no Wayland session and no GPU needed.
#include "platform/window/offscreen_gl.h"

#include <SDL.h>

namespace platform {

bool OffscreenGl::open(int width, int height) {
    close();
    // Overrides SDL_VIDEODRIVER too: a display in the environment must not be used for this.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    if (!create(width, height)) {
        error_ = SDL_GetError();
        close();
        return false;
    }
    SDL_GL_SetSwapInterval(0);  // nothing to wait for; a failure here changes nothing
    return true;
}

bool OffscreenGl::create(int width, int height) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    void* context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        if (window) SDL_DestroyWindow(window);
        return false;
    }
    window_ = window;
    context_ = context;
    return true;
}

void OffscreenGl::close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    context_ = nullptr;
    window_ = nullptr;
    videoStarted_ = false;
}

bool OffscreenGl::makeCurrent() {
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_)) == 0) return true;
    error_ = SDL_GetError();
    return false;
}

void OffscreenGl::release() { SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr); }

void OffscreenGl::swapBuffers() {
    if (window_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace platform
