// A window system a test steers: any creation or teardown step can be refused, messages
// are scripted, and every call is written to a log.
#pragma once

#include "platform/window/window.h"

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

class WindowSystemDouble final : public platform::WindowSystem {
public:
    // Names of the steps, as they appear in the log and in refused.
    std::set<std::string> refused;
    std::vector<std::string> log;
    std::deque<platform::Message> queue;  // taken by peekMessage, front first
    int swaps = 0;
    std::function<void()> onSwap;  // called at every swap
    // Swap intervals the context takes (logged as "setSwapInterval(n)"), the display's
    // refresh rate and whether a swap waits for it, as a real screen's does.
    std::set<int> swapIntervals{-1, 0, 1};
    int displayRefreshRate = 60;
    bool swapWaits = true;
    // The desktop a full-screen window covers.
    int desktopWidth = 1280, desktopHeight = 720;

    static constexpr platform::WindowHandle window = 0x51;
    static constexpr platform::DeviceContext dc = 0x52;
    static constexpr platform::GlContext context = 0x53;

    bool registerClass(const char* className, platform::WindowProcedure procedure) override;
    bool unregisterClass(const char* className) override;
    bool screenSize(int& width, int& height) override;
    platform::WindowHandle createWindow(const char* className, const char* title, int x, int y, int width,
                                        int height) override;
    platform::WindowHandle createFullScreenWindow(const char* className, const char* title) override;
    bool switchFullScreen(platform::WindowHandle window, bool fullScreen, int width, int height) override;
    void setIcon(platform::WindowHandle window, const std::uint8_t* pixels, int width, int height) override;
    // "<step> refused" for the last refused step.
    std::string failureReason() override;
    bool clientSize(platform::WindowHandle window, int& width, int& height) override;
    bool destroyWindow(platform::WindowHandle window) override;
    platform::DeviceContext getDeviceContext(platform::WindowHandle window) override;
    bool releaseDeviceContext(platform::WindowHandle window, platform::DeviceContext dc) override;
    int choosePixelFormat(platform::DeviceContext dc, const platform::PixelFormatRequest& request) override;
    bool setPixelFormat(platform::DeviceContext dc, int format, const platform::PixelFormatRequest& request) override;
    platform::GlContext createContext(platform::DeviceContext dc) override;
    bool makeCurrent(platform::DeviceContext dc, platform::GlContext context) override;
    bool deleteContext(platform::GlContext context) override;
    void showWindow(platform::WindowHandle window) override;
    bool swapBuffers(platform::DeviceContext dc) override;
    bool setSwapInterval(int interval) override;
    int refreshRate(platform::WindowHandle window) override;
    bool swapWaitsForDisplay() override;
    bool peekMessage(platform::Message& message) override;
    platform::MessageResult dispatchMessage(const platform::Message& message) override;
    void postQuitMessage(int exitCode) override;
    platform::MessageResult defaultWindowProcedure(platform::WindowHandle window, std::uint32_t message,
                                                   platform::WParam wParam, platform::LParam lParam) override;
    platform::WindowHandle activeWindow() override;
    platform::WindowHandle foregroundWindow() override;

    // What the last successful createWindow, switchFullScreen and choosePixelFormat were given.
    std::string title;
    int clientWidth = 0, clientHeight = 0, windowX = -1, windowY = -1;
    bool fullScreen = false;
    // The icon's size and its pixels, blue, green, red, alpha.
    int iconWidth = 0, iconHeight = 0;
    std::vector<std::uint8_t> iconPixels;
    platform::PixelFormatRequest pixelFormat{};

    // Installs itself for the test's lifetime.
    WindowSystemDouble();
    ~WindowSystemDouble() override;

private:
    bool step(const char* name);
    platform::WindowProcedure procedure = nullptr;
    std::string lastRefused;
};

}  // namespace testsupport
