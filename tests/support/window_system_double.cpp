/*
 * Stands in for the window system by recording what it is given and answering with fixed handles.
 * Creation and teardown calls pass through step(), which logs them and applies refusals, while
 * size, refresh-rate and message queries answer straight from the public fields. Messages flow
 * from queue through peekMessage to dispatchMessage, which calls the procedure stored by
 * registerClass.
 */
#include "tests/support/window_system_double.h"

using namespace platform;

namespace testsupport {

WindowSystemDouble::WindowSystemDouble() { installWindowSystem(this); }
WindowSystemDouble::~WindowSystemDouble() { installWindowSystem(nullptr); }

// The name must match an entry in refused exactly. The refused name is kept for failureReason(),
// and later successes do not clear it.
bool WindowSystemDouble::step(const char* name) {
    log.emplace_back(name);
    if (refused.count(name) == 0) return true;
    lastRefused = name;
    return false;
}

std::string WindowSystemDouble::failureReason() { return lastRefused.empty() ? "" : lastRefused + " refused"; }

bool WindowSystemDouble::screenSize(int& width, int& height) {
    width = desktopWidth;
    height = desktopHeight;
    return true;
}

bool WindowSystemDouble::registerClass(const char* className, WindowProcedure windowProcedure) {
    // A class name other than "OpenGL" also fails, but leaves failureReason() unchanged because no
    // step was refused.
    if (!step("registerClass") || std::string(className) != "OpenGL") return false;
    procedure = windowProcedure;
    return true;
}

bool WindowSystemDouble::unregisterClass(const char*) { return step("unregisterClass"); }

WindowHandle WindowSystemDouble::createWindow(const char*, const char* windowTitle, int x, int y, int width,
                                              int height) {
    if (!step("createWindow")) return 0;
    title = windowTitle;
    windowX = x;
    windowY = y;
    clientWidth = width;
    clientHeight = height;
    return window;
}

WindowHandle WindowSystemDouble::createFullScreenWindow(const char*, const char* windowTitle) {
    if (!step("createFullScreenWindow")) return 0;
    title = windowTitle;
    fullScreen = true;
    windowX = 0;
    windowY = 0;
    clientWidth = desktopWidth;
    clientHeight = desktopHeight;
    return window;
}

bool WindowSystemDouble::switchFullScreen(WindowHandle target, bool on, int width, int height) {
    // Each direction has its own step name, so a test can let the switch to full screen through
    // and refuse the way back.
    if (!step(on ? "switchFullScreen(on)" : "switchFullScreen(off)") || target != window) return false;
    fullScreen = on;
    windowX = 0;
    windowY = 0;
    // The passed size counts only when leaving full screen; entering takes the desktop's size.
    clientWidth = on ? desktopWidth : width;
    clientHeight = on ? desktopHeight : height;
    return true;
}

void WindowSystemDouble::setIcon(WindowHandle, const std::uint8_t* pixels, int width, int height) {
    // The step's result is not used: refusing "setIcon" changes failureReason(), but the icon is
    // still recorded.
    step("setIcon");
    iconWidth = width;
    iconHeight = height;
    // Copies four bytes per pixel, so a 32 x 32 icon takes 4096 bytes and the caller's array need
    // not outlive the call.
    iconPixels.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
}

bool WindowSystemDouble::clientSize(WindowHandle target, int& width, int& height) {
    if (target != window) return false;
    width = clientWidth;
    height = clientHeight;
    return true;
}

bool WindowSystemDouble::destroyWindow(WindowHandle target) { return step("destroyWindow") && target == window; }

DeviceContext WindowSystemDouble::getDeviceContext(WindowHandle) { return step("getDeviceContext") ? dc : 0; }

bool WindowSystemDouble::releaseDeviceContext(WindowHandle, DeviceContext) { return step("releaseDeviceContext"); }

int WindowSystemDouble::choosePixelFormat(DeviceContext, const PixelFormatRequest& request) {
    // Recorded before the step, so a test can read the request even when the choice is refused.
    pixelFormat = request;
    return step("choosePixelFormat") ? 7 : 0;
}

bool WindowSystemDouble::setPixelFormat(DeviceContext, int format, const PixelFormatRequest&) {
    // Accepts only the number choosePixelFormat gives out, so a format from elsewhere fails.
    return step("setPixelFormat") && format == 7;
}

GlContext WindowSystemDouble::createContext(DeviceContext) { return step("createContext") ? context : 0; }

bool WindowSystemDouble::makeCurrent(DeviceContext target, GlContext current) {
    // Letting go of the context has its own name, so teardown can be refused apart from setup;
    // both arguments must be 0 for it.
    return step(target == 0 && current == 0 ? "makeCurrent(none)" : "makeCurrent");
}

bool WindowSystemDouble::deleteContext(GlContext) { return step("deleteContext"); }

void WindowSystemDouble::showWindow(WindowHandle) { step("showWindow"); }

bool WindowSystemDouble::swapBuffers(DeviceContext target) {
    // Swaps are counted, not logged. The count already includes this swap when onSwap runs.
    ++swaps;
    if (onSwap) onSwap();
    return target == dc;
}

bool WindowSystemDouble::setSwapInterval(int interval) {
    log.push_back("setSwapInterval(" + std::to_string(interval) + ")");
    // Success depends on swapIntervals, not on refused: with the default set, 2 is logged and
    // returns false.
    return swapIntervals.count(interval) != 0;
}

int WindowSystemDouble::refreshRate(WindowHandle) { return displayRefreshRate; }

bool WindowSystemDouble::swapWaitsForDisplay() { return swapWaits; }

bool WindowSystemDouble::peekMessage(Message& message) {
    // An empty queue leaves the caller's message untouched.
    if (queue.empty()) return false;
    message = queue.front();
    queue.pop_front();
    return true;
}

MessageResult WindowSystemDouble::dispatchMessage(const Message& message) {
    // Until registerClass has succeeded there is no procedure, and the result is 0.
    return procedure ? procedure(message.window, message.message, message.wParam, message.lParam) : 0;
}

void WindowSystemDouble::postQuitMessage(int exitCode) {
    log.push_back("postQuitMessage(" + std::to_string(exitCode) + ")");
    // Goes to the back of the queue, so messages already waiting are taken before the quit.
    queue.push_back({0, WM_QUIT, WParam(exitCode), 0});
}

MessageResult WindowSystemDouble::defaultWindowProcedure(WindowHandle, std::uint32_t message, WParam wParam, LParam) {
    log.push_back("defaultWindowProcedure(" + std::to_string(message) + "," + std::to_string(wParam) + ")");
    // Differs from the 0 of a dispatch without a procedure, so a result passed on from here can be
    // recognised.
    return 99;
}

// Both queries give the fixed handle whether or not a window has been created or destroyed.
WindowHandle WindowSystemDouble::activeWindow() { return window; }
WindowHandle WindowSystemDouble::foregroundWindow() { return window; }

}  // namespace testsupport
