// SDL's events turned into the window messages Win32 would post: the window's own events, the
// last window closing, and keys as virtual-key codes.
#include "platform/window/sdl_window_events.h"

#include "platform/window/display_loss.h"

namespace platform {
namespace {

// SDL key codes to Win32 virtual-key codes: letters and digits by their upper-case ASCII,
// the rest from a table.
struct KeyPair {
    SDL_Keycode sdl;
    int vk;
};

constexpr KeyPair keyTable[] = {
    {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB},       {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN}, {SDLK_LSHIFT, VK_SHIFT}, {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},  {SDLK_RCTRL, VK_CONTROL}, {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},      {SDLK_PAUSE, VK_PAUSE},   {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},    {SDLK_PAGEUP, VK_PRIOR},  {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},        {SDLK_HOME, VK_HOME},     {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},          {SDLK_RIGHT, VK_RIGHT},   {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},  {SDLK_DELETE, VK_DELETE},
};

// 0 for keys the program has no code for.
int virtualKeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
    for (const KeyPair& pair : keyTable) {
        if (pair.sdl == key) return pair.vk;
    }
    return 0;
}

struct Poster {
    SDL_Window* window;
    std::deque<Message>& pending;

    void post(std::uint32_t message, WParam wParam, LParam lParam) {
        pending.push_back({WindowHandle(SDL_GetWindowID(window)), message, wParam, lParam});
    }
    void postActivate(WParam state, bool isMinimised) { post(WM_ACTIVATE, makeLong(state, isMinimised), 0); }

    bool minimised() const { return SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN); }
    WParam focusState() const {
        return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) ? WA_ACTIVE : WA_INACTIVE;
    }

    // A borderless X11 window may see only shown/hidden where a framed one sees
    // minimised/restored, so both pairs count, and focus changes re-read the flags.
    void windowEvent(const SDL_WindowEvent& event) {
        switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            post(WM_SIZE, 0, LParam(makeLong(std::uint32_t(event.data1), std::uint32_t(event.data2))));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            SDL_EnableScreenSaver();  // a minimised window has no focus, even before SDL says so
            postActivate(WA_INACTIVE, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            postActivate(focusState(), false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            postActivate(WA_ACTIVE, minimised());
            // Ask the window whether the screen saver may run; its default answer allows it.
            SDL_DisableScreenSaver();
            post(WM_SYSCOMMAND, SC_SCREENSAVE, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SDL_EnableScreenSaver();
            postActivate(WA_INACTIVE, minimised());
            break;
        case SDL_WINDOWEVENT_CLOSE:
            post(WM_CLOSE, 0, 0);
            break;
        }
    }
};

}  // namespace

void translateSdlEvent(SDL_Window* window, const SDL_Event& event, std::deque<Message>& pending) {
    if (!window) return;
    Poster poster{window, pending};
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (event.window.windowID == SDL_GetWindowID(window)) poster.windowEvent(event.window);
        break;
    case SDL_QUIT:  // the last window closed, or the display went away
        endAtOnceIfDisplayLost();
        poster.post(WM_CLOSE, 0, 0);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int vk = virtualKeyFromSdl(event.key.keysym.sym);
        if (vk == 0) break;
        if (event.type == SDL_KEYDOWN) {
            poster.post(WM_KEYDOWN, WParam(vk), 1 | (event.key.repeat ? KEY_REPEAT_BIT : 0));
        } else {
            poster.post(WM_KEYUP, WParam(vk), 1 | KEY_REPEAT_BIT | (LParam(1) << 31));
        }
        break;
    }
    }
}

}  // namespace platform
