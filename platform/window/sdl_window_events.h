// SDL's events for the program's one window, as the window messages Win32 would send.
#pragma once

#include "platform/window/window_messages.h"

#include <SDL.h>

#include <deque>

namespace platform {

// Appends the messages the event stands for (none for most) to pending.
void translateSdlEvent(SDL_Window* window, const SDL_Event& event, std::deque<Message>& pending);

}  // namespace platform
