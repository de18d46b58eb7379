// The render window: a borderless GL window, its message handling and its ordered teardown.
#include "app/render_window.h"

#include "app/window_icon.h"
#include "platform/process/clock.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/message_box.h"
#include "scene/scene_projection.h"
#include "scene/scene_setup.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

using namespace platform;

// Keeps the window, its GL context and the key state in variables that opening, teardown and
// message handling share. Opening fills the handles in a fixed order, and a step that fails goes
// through the teardown, which releases whichever handles are set. Messages the main loop
// dispatches reach renderWindowProc, which records keys and the minimised state for that loop to
// read and passes new sizes on to the viewport.
DeviceContext deviceContext = 0;
bool windowActive = true;
bool keyDown[256] = {};

namespace {

// Unlike keyDown, an entry here outlives the key's release and is cleared only by takeKeyPress or
// a new window.
bool keyPressed[256] = {};  // went down since the loop last asked
const char* const windowClassName = "OpenGL";
WindowHandle windowHandle = 0;
GlContext glContext = 0;
bool fullScreenWindow = false;
bool fourByThree = false;      // the scene keeps 4:3 between bars rather than filling the window
int windowedWidth = 640, windowedHeight = 480;  // the size the window has when not full screen
FramePacer framePacer;

// The box keeps its text; the line under it says why, in the window system's words.
void showCreationError(const char* text, const std::string& reason) {
    showMessageBox(text, "ERROR", BoxIcon::Exclamation);
    std::fprintf(stderr, "morvenhal: the window could not be set up: %s\n",
                 reason.empty() ? "the window system gave no reason" : reason.c_str());
}

void showShutdownError(const char* text) { showMessageBox(text, "SHUTDOWN ERROR", BoxIcon::Information); }

// The empty refusal tells runIntro that the user has already seen the reason, so it prints nothing
// more.
WindowOpening failCreation(const char* text, std::string reason) {
    closeRenderWindow();
    showCreationError(text, reason);
    return {false, {}};
}

// The reason is fetched as an argument, before the teardown makes further window system calls that
// could replace it.
WindowOpening failCreation(const char* text) { return failCreation(text, windowSystem().failureReason()); }

void switchFullScreen() {
    WindowSystem& windows = windowSystem();
    // A switch that does not happen leaves the flags and the viewport as they were.
    if (!windows.switchFullScreen(windowHandle, !fullScreenWindow, windowedWidth, windowedHeight)) return;
    fullScreenWindow = !fullScreenWindow;
    fourByThree = true;
    int width = 0, height = 0;
    // The size event may come later or never (no window manager); the viewport follows now.
    if (windows.clientSize(windowHandle, width, height)) resizeViewport(width, height);
}

}  // namespace

WindowOpening openRenderWindow(const char* title, int width, int height, int bits, WindowKind kind) {
    WindowSystem& windows = windowSystem();
    // This failure skips failCreation, because the teardown there would try to unregister a class
    // that was never registered.
    if (!windows.registerClass(windowClassName, renderWindowProc)) {
        showCreationError("Failed To Register The Window Class.", windows.failureReason());
        return {false, {}};
    }
    const bool fullScreen = kind == WindowKind::FullScreen;
    int screenWidth = 0, screenHeight = 0;
    const bool screenKnown = windows.screenSize(screenWidth, screenHeight);
    // Only a size the user chose is checked, and only if the screen's size is known: 2000x900 on a
    // 1920x1080 screen is refused for its width alone. No box is shown, as the caller prints the
    // refusal.
    if (kind == WindowKind::Sized && screenKnown && (width > screenWidth || height > screenHeight)) {
        closeRenderWindow();
        return {false, "window size " + std::to_string(width) + "x" + std::to_string(height) +
                           " is larger than the screen (" + std::to_string(screenWidth) + "x" +
                           std::to_string(screenHeight) + ")"};
    }
    std::fill(std::begin(keyPressed), std::end(keyPressed), false);  // a new window has seen no key
    // These are set before the window exists, so a size message handled from here on already uses
    // this window's 4:3 rule.
    fullScreenWindow = fullScreen;
    fourByThree = kind != WindowKind::Default;
    windowedWidth = width;
    windowedHeight = height;
    windowHandle = fullScreen
                       ? windows.createFullScreenWindow(windowClassName, title)
                       : windows.createWindow(windowClassName, title, 0, 0, width, height);
    // Each handle goes into its shared variable before it is tested, so the teardown in
    // failCreation finds exactly what has been made so far.
    if (!windowHandle) return failCreation("Window Creation Error.");
    showWindowIcon(windows, windowHandle);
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
    // Overwriting the parameters loses nothing: the size to return to was saved in windowedWidth
    // and windowedHeight above.
    if (fullScreen) windows.clientSize(windowHandle, width, height);  // the desktop's size
    resizeViewport(width, height);
    // The scene's textures need the GL context made current above. The reason is given in words
    // here because this failure is not the window system's.
    if (!setUpScene()) return failCreation("Initialization Failed.", "the scene's textures or model could not be made");
    return {true, {}};
}

// Every handle is cleared once released, so a second teardown finds nothing left to release.
void closeRenderWindow() {
    WindowSystem& windows = windowSystem();
    // The order matters: the context is unbound before it is deleted, the device context is
    // released while its window still exists, and the class goes last, once no window uses it. A
    // failed step shows its box and the rest still run.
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

bool swapRenderWindow() { return framePacer.swap(windowSystem(), platform::clock(), deviceContext); }

void resizeViewport(int width, int height) {
    // A minimised window can report 0x0. The height becomes 1, and a width of 0 takes the plain
    // rectangle, since sceneViewport needs positive sizes. With 4:3 kept, 1920x1080 gives a scene
    // 1440 wide starting at x = 240.
    if (height == 0) height = 1;
    // Every frame clears the whole window, so the bars beside the scene stay black.
    projectScene(fourByThree && width > 0 ? sceneViewport(width, height) : ViewportRect{0, 0, width, height});
}

// Reading clears the entry, so a second call returns false until the key goes down again.
// virtualKey indexes the array unchecked and must be from 0 to 255.
bool takeKeyPress(int virtualKey) {
    const bool pressed = keyPressed[virtualKey];
    keyPressed[virtualKey] = false;
    return pressed;
}

MessageResult renderWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_SIZE:
        // The low word is the width and the high word the height: 0x01E00280 means 640 by 480.
        resizeViewport(int(loWord(std::uintptr_t(lParam))), int(hiWord(std::uintptr_t(lParam))));
        return 0;
    case WM_ACTIVATE:
        // The low word, which tells whether the window gained or lost focus, is ignored, so a
        // window that is merely in the background keeps drawing.
        windowActive = hiWord(wParam) == 0;  // the high word is the minimised state
        return 0;
    case WM_CLOSE:
        // The window is not destroyed here. The quit message ends the main loop, which stops the
        // music before it closes the window.
        windowSystem().postQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        if (wParam >= 256) return 0;
        // Set before the repeat test, so a held key reads as down whichever message arrives first,
        // while repeats neither count as presses nor toggle full screen again.
        keyDown[wParam] = true;
        if (lParam & KEY_REPEAT_BIT) return 0;  // held, not pressed again
        keyPressed[wParam] = true;
        if (wParam == VK_F11 || (wParam == VK_RETURN && keyDown[VK_MENU])) switchFullScreen();
        return 0;
    case WM_KEYUP:
        if (wParam < 256) keyDown[wParam] = false;
        return 0;
    case WM_SYSCOMMAND:
        if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;  // refused while focused
        break;
    }
    // Reached by messages without a case above and by the system commands that are not refused.
    return windowSystem().defaultWindowProcedure(window, message, wParam, lParam);
}
