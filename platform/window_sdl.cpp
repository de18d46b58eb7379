// The window system on SDL2: one borderless GL window, its events turned into window messages.
#include "platform/window.h"

#include "platform/sdl_virtual_keys.h"

#include <SDL.h>

#include <cstdlib>
#include <deque>
#include <string>

namespace platform {
namespace {

// Video drivers that put a window in front of someone. SDL would otherwise fall back
// to its offscreen driver without a display; a test may still name one in SDL_VIDEODRIVER.
const char* visibleVideoDrivers() {
    // libwayland complains on standard error when there is no session to connect to.
    return std::getenv("WAYLAND_DISPLAY") ? "x11,wayland,kmsdrm" : "x11,kmsdrm";
}

// The single window, the registered procedure and the pending queue are the state the methods
// share. Registration starts SDL video, createWindow needs that registration, and the device and
// GL contexts need the window. Input flows from SDL through translate into pending, out through
// peekMessage, and back in through dispatchMessage to the procedure.
class SdlWindowSystem final : public WindowSystem {
public:
    bool registerClass(const char* name, WindowProcedure windowProcedure) override {
        // One class at a time; a set procedure is the sign that one is registered.
        if (procedure) return false;
        // Without this hint SDL would switch the screen saver off as soon as video starts, before
        // the window has any focus.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // Has to precede SDL_InitSubSystem, which chooses the driver.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, visibleVideoDrivers());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        // Stored only after SDL has started, so a failed start leaves the class unregistered and
        // free to be tried again.
        className = name;
        procedure = windowProcedure;
        return true;
    }

    bool unregisterClass(const char* name) override {
        if (!procedure || className != name) return false;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        procedure = nullptr;
        className.clear();
        // Untaken messages belong to the class that is going away and must not reach the next one.
        pending.clear();
        return true;
    }

    WindowHandle createWindow(const char* name, const char* title, int x, int y, int width,
                              int height) override {
        // Refuses an unknown class name and a second window while one exists.
        if (!procedure || className != name || window) return 0;
        // The one pixel format our windows are made for; X11 fixes the visual at creation.
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        // SDL reads these attributes when it creates the window, so setting them later would not
        // change its format.
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // Created hidden, so the GL context can be set up before showWindow reveals anything.
        window = SDL_CreateWindow(title, x, y, width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
        return window ? handle() : 0;
    }

    bool destroyWindow(WindowHandle target) override {
        if (!window || target != handle()) return false;
        SDL_DestroyWindow(window);
        window = nullptr;
        return true;
    }

    DeviceContext getDeviceContext(WindowHandle target) override {
        // The handle doubles as the device context. Nothing is allocated, so releasing it is only
        // a check.
        return window && target == handle() ? DeviceContext(target) : 0;
    }

    bool releaseDeviceContext(WindowHandle target, DeviceContext dc) override {
        return window && target == handle() && dc == DeviceContext(target);
    }

    int choosePixelFormat(DeviceContext dc, const PixelFormatRequest& request) override {
        const std::uint32_t needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        // All three flags must be present, 0x04 | 0x20 | 0x01 = 0x25, while the bit counts are
        // upper limits: asking for 16 depth bits or fewer fits, 24 does not.
        const bool fits = (request.flags & needed) == needed && request.pixelType == PFD_TYPE_RGBA &&
                          request.colorBits <= 32 && request.depthBits <= 16 && request.stencilBits == 0;
        return windowOf(dc) && fits ? 1 : 0;
    }

    bool setPixelFormat(DeviceContext dc, int format, const PixelFormatRequest&) override {
        // Only confirms format 1, the number choosePixelFormat gives; the window already has its
        // format from creation.
        return windowOf(dc) && format == 1;
    }

    GlContext createContext(DeviceContext dc) override {
        SDL_Window* target = windowOf(dc);
        return target ? GlContext(SDL_GL_CreateContext(target)) : 0;
    }

    bool makeCurrent(DeviceContext dc, GlContext context) override {
        // Two zeros release the current context. A zero in just one of them falls through and
        // returns false.
        if (dc == 0 && context == 0) return SDL_GL_MakeCurrent(window, nullptr) == 0;
        SDL_Window* target = windowOf(dc);
        return target && context && SDL_GL_MakeCurrent(target, SDL_GLContext(context)) == 0;
    }

    bool deleteContext(GlContext context) override {
        if (!context) return false;
        SDL_GL_DeleteContext(SDL_GLContext(context));
        return true;
    }

    void showWindow(WindowHandle target) override {
        if (!window || target != handle()) return;
        // Shown before it is raised, as a hidden window cannot come to the front.
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
    }

    bool swapBuffers(DeviceContext dc) override {
        SDL_Window* target = windowOf(dc);
        if (!target) return false;
        SDL_GL_SwapWindow(target);
        return true;
    }

    bool peekMessage(Message& message) override {
        // Polls SDL only when nothing is waiting, so queued messages go out in order. Events
        // without a message are passed over until one yields something or SDL has no more.
        SDL_Event event;
        while (pending.empty() && SDL_PollEvent(&event)) translate(event);
        if (pending.empty()) return false;
        message = pending.front();
        pending.pop_front();
        return true;
    }

    MessageResult dispatchMessage(const Message& message) override {
        // WM_QUIT ends the loop and has no window, so the procedure is not called for it.
        if (!procedure || message.message == WM_QUIT) return 0;
        return procedure(message.window, message.message, message.wParam, message.lParam);
    }

    void postQuitMessage(int exitCode) override { pending.push_back({0, WM_QUIT, WParam(exitCode), 0}); }

    MessageResult defaultWindowProcedure(WindowHandle target, std::uint32_t message, WParam wParam,
                                         LParam) override {
        if (message != WM_SYSCOMMAND) return 0;
        // The low four bits of a Win32 system command are for the system's own use; clearing them
        // turns 0xF063 into 0xF060, SC_CLOSE.
        switch (wParam & 0xFFF0u) {
        case SC_SCREENSAVE:
        case SC_MONITORPOWER:
            // This is the default answer to the question posted on gaining focus: the saver may
            // run. A procedure that wants it off must not pass the message here.
            SDL_EnableScreenSaver();
            break;
        case SC_CLOSE:
            // Runs the procedure at once, inside the current call, without going through pending.
            if (procedure) procedure(target, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            // The change of state comes back later as an SDL window event, which translate turns
            // into WM_ACTIVATE.
            if (window) SDL_MinimizeWindow(window);
            break;
        }
        return 0;
    }

    WindowHandle activeWindow() override {
        return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) ? handle() : 0;
    }

    WindowHandle foregroundWindow() override {
        return window && !(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) ? handle() : 0;
    }

private:
    // SDL's window ID serves as the handle, so it can be compared with the windowID in events; 0
    // stays free for none.
    WindowHandle handle() const { return WindowHandle(SDL_GetWindowID(window)); }

    SDL_Window* windowOf(DeviceContext dc) const {
        // Turns a device context back into its window, or null when it is 0 or stale.
        return window && dc == DeviceContext(handle()) ? window : nullptr;
    }

    bool minimised() const {
        // Hidden counts as minimised too, matching the pairs of events translateWindowEvent
        // groups.
        return window && (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
    }

    void post(std::uint32_t message, WParam wParam, LParam lParam) {
        pending.push_back({handle(), message, wParam, lParam});
    }

    // The state goes in the low word and the minimised flag in the high one: active and minimised
    // is 0x00010001, inactive and minimised 0x00010000.
    void postActivate(WParam state, bool isMinimised) { post(WM_ACTIVATE, makeLong(state, isMinimised), 0); }

    WParam focusState() const {
        return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) ? WA_ACTIVE : WA_INACTIVE;
    }

    void translate(const SDL_Event& event) {
        // Events that arrive with no window have no handle to be posted under and are dropped.
        if (!window) return;
        switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.windowID == SDL_GetWindowID(window)) translateWindowEvent(event.window);
            break;
        case SDL_QUIT:  // a signal, or the last window closed
            // Closing the last window makes SDL send its close event and then SDL_QUIT, so the
            // procedure can receive WM_CLOSE twice for one request.
            post(WM_CLOSE, 0, 0);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int vk = virtualKeyFromSdl(event.key.keysym.sym);
            // Keys without a virtual-key code produce no message at all.
            if (vk == 0) break;
            if (event.type == SDL_KEYDOWN) {
                // The low word is the repeat count, here 1. A first press gives 0x00000001; an
                // auto-repeat adds bit 30, giving 0x40000001.
                post(WM_KEYDOWN, WParam(vk), 1 | (event.key.repeat ? KEY_REPEAT_BIT : 0));
            } else {
                // A released key was down before, so bit 30 is set, and bit 31 marks the release:
                // 0xC0000001 in the low 32 bits.
                post(WM_KEYUP, WParam(vk), 1 | KEY_REPEAT_BIT | (LParam(1) << 31));
            }
            break;
        }
        }
    }

    // A borderless X11 window may see only shown/hidden where a framed one sees
    // minimised/restored, so both pairs count, and focus changes re-read the flags.
    void translateWindowEvent(const SDL_WindowEvent& event) {
        switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Packs width low and height high: 1280 x 720 becomes 0x02D00500. Each is cut to 16
            // bits.
            post(WM_SIZE, 0, LParam(makeLong(std::uint32_t(event.data1), std::uint32_t(event.data2))));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            SDL_EnableScreenSaver();  // a minimised window has no focus, even before SDL says so
            postActivate(WA_INACTIVE, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // Being visible again does not mean having the focus, so the flag is read instead of
            // assuming WA_ACTIVE.
            postActivate(focusState(), false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            postActivate(WA_ACTIVE, minimised());
            // Ask the window whether the screen saver may run; its default answer allows it.
            SDL_DisableScreenSaver();
            // Posted after the saver is switched off, so the procedure's answer, given when the
            // message is dispatched, has the last word.
            post(WM_SYSCOMMAND, SC_SCREENSAVE, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Undoes what gaining focus did, so the saver is not held off while another window is
            // in use.
            SDL_EnableScreenSaver();
            postActivate(WA_INACTIVE, minimised());
            break;
        case SDL_WINDOWEVENT_CLOSE:
            post(WM_CLOSE, 0, 0);
            break;
        }
    }

    std::string className;
    WindowProcedure procedure = nullptr;
    SDL_Window* window = nullptr;
    // Filled by translate and postQuitMessage, emptied from the front by peekMessage.
    std::deque<Message> pending;  // posted and translated messages not yet taken
};

SdlWindowSystem sdlWindowSystem;
// Points at the SDL system from the start, so windowSystem works without any installation.
WindowSystem* installed = &sdlWindowSystem;

}  // namespace

WindowSystem& windowSystem() { return *installed; }
// Only the pointer is kept, so the caller must keep its system alive while it is installed.
void installWindowSystem(WindowSystem* system) { installed = system ? system : &sdlWindowSystem; }

}  // namespace platform
