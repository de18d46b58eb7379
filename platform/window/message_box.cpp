// Message boxes through SDL, falling back to standard error where none can be shown.
#include "platform/window/message_box.h"

#include <SDL.h>

#include <cstdio>

namespace platform {
namespace {
MessageBoxSink* installedSink = nullptr;
}

void showMessageBox(const char* text, const char* caption, BoxIcon icon) {
    if (installedSink) {
        installedSink->show(text, caption, icon);
        return;
    }
    const Uint32 flags = icon == BoxIcon::Exclamation ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(flags, caption, text, nullptr) != 0) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
    }
}

void installMessageBoxSink(MessageBoxSink* sink) { installedSink = sink; }

}  // namespace platform
