// The program's one window with its GL context: creation, messages, viewport and teardown.
#pragma once

#include "platform/window.h"

extern platform::DeviceContext deviceContext;  // swapped on by the main loop
extern bool windowActive;                      // false only while the window is minimised
extern bool keyDown[256];                      // by virtual-key code

// Creates the window and its context and sets up the scene; on failure the user has
// seen a box and whatever was made is released.
bool openRenderWindow(const char* title, int width, int height, int bits);
// Releases what exists, each step whatever an earlier one did.
void closeRenderWindow();
void resizeViewport(int width, int height);
platform::MessageResult renderWindowProc(platform::WindowHandle window, std::uint32_t message,
                                         platform::WParam wParam, platform::LParam lParam);
