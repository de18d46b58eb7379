// The program's icon on its window, from the picture embedded at build time.
#pragma once

#include "platform/window/window.h"

// Gives the window the icon; a picture that does not decode leaves the window without one.
void showWindowIcon(platform::WindowSystem& windows, platform::WindowHandle window);
