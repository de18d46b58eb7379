// The render window: a borderless GL window, its message handling and its ordered teardown.
#include "app/render_window.h"

#include "platform/process/clock.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/message_box.h"
#include "scene/layer_warm_up.h"
#include "scene/scene_projection.h"
#include "scene/scene_setup.h"

using namespace platform;

DeviceContext deviceContext = 0;
bool windowActive = true;
bool keyDown[256] = {};

namespace {

const char* const windowClassName = "OpenGL";
WindowHandle windowHandle = 0;
GlContext glContext = 0;
bool fullScreenWindow = false;
FramePacer framePacer;

void showCreationError(const char* text) { showMessageBox(text, "ERROR", BoxIcon::Exclamation); }

void showShutdownError(const char* text) { showMessageBox(text, "SHUTDOWN ERROR", BoxIcon::Information); }

bool failCreation(const char* text) {
    closeRenderWindow();
    showCreationError(text);
    return false;
}

}  // namespace

bool openRenderWindow(const char* title, int width, int height, int bits, bool fullScreen) {
    WindowSystem& windows = windowSystem();
    if (!windows.registerClass(windowClassName, renderWindowProc)) {
        showCreationError("Failed To Register The Window Class.");
        return false;
    }
    fullScreenWindow = fullScreen;
    windowHandle = fullScreen ? windows.createFullScreenWindow(windowClassName, title)
                              : windows.createWindow(windowClassName, title, 0, 0, width, height);
    if (!windowHandle) return failCreation("Window Creation Error.");
    deviceContext = windows.getDeviceContext(windowHandle);
    if (!deviceContext) return failCreation("Can't Create A GL Device Context.");

    const PixelFormatRequest pixelFormatRequest{
        PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA, std::uint8_t(bits), 16, 0};
    const int pixelFormat = windows.choosePixelFormat(deviceContext, pixelFormatRequest);
    if (pixelFormat == 0) return failCreation("Can't Find A Suitable PixelFormat.");
    if (!windows.setPixelFormat(deviceContext, pixelFormat, pixelFormatRequest)) {
        return failCreation("Can't Set The PixelFormat.");
    }
    glContext = windows.createContext(deviceContext);
    if (!glContext) return failCreation("Can't Create A GL Rendering Context.");
    if (!windows.makeCurrent(deviceContext, glContext)) {
        return failCreation("Can't Activate The GL Rendering Context.");
    }

    framePacer.start(windows, windowHandle);

    windows.showWindow(windowHandle);
    if (fullScreen) windows.clientSize(windowHandle, width, height);  // the desktop's size
    resizeViewport(width, height);
    if (!setUpScene()) return failCreation("Initialization Failed.");
    // Draws every state the layers use once, so no frame of the intro waits for the GL to compile.
    warmUpLayerStates();
    return true;
}

// Every handle is cleared once released, so a second teardown finds nothing left to release.
void closeRenderWindow() {
    WindowSystem& windows = windowSystem();
    if (glContext) {
        if (!windows.makeCurrent(0, 0)) showShutdownError("Release Of DC And RC Failed.");
        if (!windows.deleteContext(glContext)) showShutdownError("Release Rendering Context Failed.");
        glContext = 0;
    }
    if (deviceContext) {
        if (!windows.releaseDeviceContext(windowHandle, deviceContext)) {
            showShutdownError("Release Device Context Failed.");
        }
        deviceContext = 0;
    }
    if (windowHandle) {
        if (!windows.destroyWindow(windowHandle)) showShutdownError("Could Not Release hWnd.");
        windowHandle = 0;
    }
    if (!windows.unregisterClass(windowClassName)) showShutdownError("Could Not Unregister Class.");
}

bool swapRenderWindow() { return framePacer.swap(windowSystem(), clock(), deviceContext); }

void resizeViewport(int width, int height) {
    if (height == 0) height = 1;
    // Every frame clears the whole window, so the bars beside the scene stay black.
    projectScene(fullScreenWindow && width > 0 ? sceneViewport(width, height) : ViewportRect{0, 0, width, height});
}

MessageResult renderWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_SIZE:
        resizeViewport(int(loWord(std::uintptr_t(lParam))), int(hiWord(std::uintptr_t(lParam))));
        return 0;
    case WM_ACTIVATE:
        windowActive = hiWord(wParam) == 0;  // the high word is the minimised state
        return 0;
    case WM_CLOSE:
        windowSystem().postQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (wParam < 256) keyDown[wParam] = message == WM_KEYDOWN;
        return 0;
    case WM_SYSCOMMAND:
        if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;  // refused while focused
        break;
    }
    return windowSystem().defaultWindowProcedure(window, message, wParam, lParam);
}
