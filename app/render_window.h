// The program's one window with its GL context: creation, messages, viewport and teardown.
#pragma once

#include "platform/window/window.h"

extern platform::DeviceContext deviceContext;  // swapped on by the main loop
extern bool windowActive;                      // false only while the window is minimised
extern bool keyDown[256];                      // by virtual-key code

// Creates the window and its context and sets up the scene; on failure the user has
// seen a box and whatever was made is released. Full screen, the window covers the desktop
// at its own resolution and the scene keeps width x height's 4:3 in the middle.
bool openRenderWindow(const char* title, int width, int height, int bits, bool fullScreen = false);
// Releases what exists, each step whatever an earlier one did.
void closeRenderWindow();
// Shows the frame drawn, no faster than the display refreshes.
bool swapRenderWindow();
// Windowed, the scene fills the client area; full screen, it keeps 4:3 between black bars.
void resizeViewport(int width, int height);
platform::MessageResult renderWindowProc(platform::WindowHandle window, std::uint32_t message,
                                         platform::WParam wParam, platform::LParam lParam);
