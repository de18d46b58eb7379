// SDL key codes to Win32 virtual-key codes: letters and digits by their upper-case ASCII,
// the rest from a table.
#include "platform/window/sdl_virtual_keys.h"

#include "platform/window/window_messages.h"

namespace platform {
namespace {

struct KeyPair {
    SDL_Keycode sdl;
    int vk;
};

// Several keys share one code: left and right Shift, Ctrl and Alt fold together, as do Return and
// keypad Enter, so the result cannot tell them apart.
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

}  // namespace

int virtualKeyFromSdl(SDL_Keycode key) {
    // Each range is mapped by its distance from the first key, as both sides number these keys in
    // sequence: SDLK_c is 2 past SDLK_a and gives 'C', SDLK_F5 gives VK_F1 + 4.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
    for (const KeyPair& pair : keyTable) {
        if (pair.sdl == key) return pair.vk;
    }
    // 0 stands for a key with no mapping here, such as punctuation.
    return 0;
}

}  // namespace platform
