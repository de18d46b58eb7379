// The Windows build's choices: SDL's windows video driver, no sound library of the system's
// that talks on standard error, and Windows' own message box.
#include "platform/build_choices.h"

#include <SDL.h>
#include <windows.h>

#include <cstdio>

namespace platform {

const char* visibleVideoDrivers() { return "windows"; }

// SDL's audio drivers log their own notes (the disk driver names its file); the program's only
// words about sound are its own.
void quietSoundLibraries() { SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES); }

// A window needs no gesture to start.
bool keepsSongToClock() { return true; }

void frameShown() {}

// Windows' own box; its text on standard error where none can be shown.
void showSystemMessageBox(const char* text, const char* caption, BoxIcon icon) {
    const UINT style = MB_OK | (icon == BoxIcon::Exclamation ? MB_ICONEXCLAMATION : MB_ICONINFORMATION);
    if (MessageBoxA(nullptr, text, caption, style) == 0) std::fprintf(stderr, "%s: %s\n", caption, text);
}

}  // namespace platform
