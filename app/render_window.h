// The program's one window with its GL context: creation, messages, viewport and teardown.
#pragma once

#include "platform/window/window.h"

#include <string>

extern platform::DeviceContext deviceContext;  // swapped on by the main loop
extern bool windowActive;                      // false only while the window is minimised
extern bool keyDown[256];                      // by virtual-key code

// The window the intro opens: the default 640 x 480 one, whose scene fills it; one of a size
// the user chose; or full screen. The last two keep the scene at 4:3 between black bars.
enum class WindowKind { Default, Sized, FullScreen };

struct WindowOpening {
    bool opened;
    // Not opened and no box shown: the window asked for is larger than the screen, said in one
    // line for the command line's refusal.
    std::string refusal;
    explicit operator bool() const { return opened; }
};

// Creates the window and its context and sets up the scene; on failure the user has seen a
// box and a line with the reason on standard error, and whatever was made is released. Full
// screen, the window covers the desktop at its own resolution and width x height is the size
// it returns to as a window.
WindowOpening openRenderWindow(const char* title, int width, int height, int bits,
                               WindowKind kind = WindowKind::Default);
// Releases what exists, each step whatever an earlier one did.
void closeRenderWindow();
// Shows the frame drawn, no faster than the display refreshes.
bool swapRenderWindow();
// The default window's scene fills its client area; any other keeps 4:3 between black bars.
void resizeViewport(int width, int height);
// Whether the key went down since the last call: a tap whose release came before the loop
// looked at keyDown still counts, once.
bool takeKeyPress(int virtualKey);
platform::MessageResult renderWindowProc(platform::WindowHandle window, std::uint32_t message,
                                         platform::WParam wParam, platform::LParam lParam);
