// Windows, their GL context and their message queue, in the steps the render window takes.
#pragma once

#include "platform/window/window_messages.h"

#include <cstdint>
#include <string>

namespace platform {

using DeviceContext = std::uintptr_t;  // 0: none
using GlContext = std::uintptr_t;      // 0: none

constexpr std::uint32_t PFD_DRAW_TO_WINDOW = 0x04;
constexpr std::uint32_t PFD_SUPPORT_OPENGL = 0x20;
constexpr std::uint32_t PFD_DOUBLEBUFFER = 0x01;
constexpr std::uint8_t PFD_TYPE_RGBA = 0;

struct PixelFormatRequest {
    std::uint32_t flags;      // PFD_*
    std::uint8_t pixelType;   // PFD_TYPE_RGBA
    std::uint8_t colorBits;   // bits a pixel
    std::uint8_t depthBits;
    std::uint8_t stencilBits;
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // The class names the procedure that receives the class's window messages.
    virtual bool registerClass(const char* className, WindowProcedure procedure) = 0;
    virtual bool unregisterClass(const char* className) = 0;
    // The desktop's size in pixels, once the class is registered.
    virtual bool screenSize(int& width, int& height) = 0;
    // A borderless window whose client area is width x height at screen position (x, y), hidden.
    virtual WindowHandle createWindow(const char* className, const char* title, int x, int y, int width,
                                      int height) = 0;
    // A borderless window covering the desktop at its own resolution, pointer hidden, hidden.
    virtual WindowHandle createFullScreenWindow(const char* className, const char* title) = 0;
    // Full screen: the window covers the desktop, pointer hidden; else it becomes a width x height
    // window at the screen's top-left, pointer shown.
    virtual bool switchFullScreen(WindowHandle window, bool fullScreen, int width, int height) = 0;
    // width x height pixels of 4 bytes, blue, green, red, alpha, top row first.
    virtual void setIcon(WindowHandle window, const std::uint8_t* pixels, int width, int height) = 0;
    // Why the last step that failed did, in the window system's words: the display it could not
    // open, the driver's reason.
    virtual std::string failureReason() = 0;
    // The client area's size in pixels.
    virtual bool clientSize(WindowHandle window, int& width, int& height) = 0;
    virtual bool destroyWindow(WindowHandle window) = 0;
    virtual DeviceContext getDeviceContext(WindowHandle window) = 0;
    virtual bool releaseDeviceContext(WindowHandle window, DeviceContext dc) = 0;
    // A format number above 0, or 0 when nothing fits the request.
    virtual int choosePixelFormat(DeviceContext dc, const PixelFormatRequest& request) = 0;
    virtual bool setPixelFormat(DeviceContext dc, int format, const PixelFormatRequest& request) = 0;
    virtual GlContext createContext(DeviceContext dc) = 0;
    // dc and context both 0: no context current.
    virtual bool makeCurrent(DeviceContext dc, GlContext context) = 0;
    virtual bool deleteContext(GlContext context) = 0;
    // Shows the window and gives it the foreground and the keyboard focus.
    virtual void showWindow(WindowHandle window) = 0;
    virtual bool swapBuffers(DeviceContext dc) = 0;
    // For the current context: 0 off, 1 vertical sync, -1 adaptive; false where not offered.
    virtual bool setSwapInterval(int interval) = 0;
    // The refresh rate of the window's display in Hz, 0 when it reports none.
    virtual int refreshRate(WindowHandle window) = 0;
    // False once swaps are seen to return faster than the display refreshes (no vertical
    // blank to wait for); true until then.
    virtual bool swapWaitsForDisplay() = 0;

    // Takes at most one message from the queue; false when it is empty.
    virtual bool peekMessage(Message& message) = 0;
    virtual MessageResult dispatchMessage(const Message& message) = 0;
    virtual void postQuitMessage(int exitCode) = 0;
    virtual MessageResult defaultWindowProcedure(WindowHandle window, std::uint32_t message, WParam wParam,
                                                 LParam lParam) = 0;
    // The window that has the keyboard focus, or 0.
    virtual WindowHandle activeWindow() = 0;
    virtual WindowHandle foregroundWindow() = 0;
};

WindowSystem& windowSystem();
// Tests steer a double; nullptr restores the SDL window system.
void installWindowSystem(WindowSystem* system);

}  // namespace platform
