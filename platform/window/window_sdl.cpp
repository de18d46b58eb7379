// The window system on SDL2: one borderless GL window, its events turned into window messages.
#include "platform/window/window.h"

#include "platform/build_choices.h"
#include "platform/process/stop_signals.h"
#include "platform/window/display_loss.h"
#include "platform/window/sdl_window_events.h"
#include "platform/window/software_rasterizer.h"
#include "platform/window/swap_wait_detector.h"

#include <SDL.h>

#include <cstdlib>
#include <deque>
#include <string>

namespace platform {
namespace {

// The displays the environment names, for a reason that says which could not be opened.
std::string displaysNamed() {
    // Names the Wayland display before the X11 one. With WAYLAND_DISPLAY=wayland-0 and DISPLAY=:0
    // the result is "cannot open the display (WAYLAND_DISPLAY=wayland-0, DISPLAY=:0)".
    std::string named;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(variable);
        // A variable set to nothing counts as unset, so it cannot appear as a display that failed
        // to open.
        if (!value || !*value) continue;
        named += (named.empty() ? "" : ", ") + std::string(variable) + "=" + value;
    }
    return named.empty() ? "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)"
                         : "cannot open the display (" + named + ")";
}

// Split so that a counter of nanoseconds since boot does not overflow on the way.
std::uint64_t microsecondsNow() {
    const std::uint64_t counter = SDL_GetPerformanceCounter(), frequency = SDL_GetPerformanceFrequency();
    // Whole seconds and the remainder are scaled apart. At a frequency of 1000000000, a counter of
    // 3500000000 gives 3 * 1000000 + 500000 = 3500000. Multiplying the whole counter first would
    // pass 64 bits after about five hours of uptime.
    return counter / frequency * 1000000u + counter % frequency * 1000000u / frequency;
}

class SdlWindowSystem final : public WindowSystem {
public:
    bool registerClass(const char* name, WindowProcedure windowProcedure) override {
        if (procedure) return fail("the window class is registered already");
        reason.clear();
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, visibleVideoDrivers());
        // The window's X class and Wayland app id name the desktop entry, so a dock groups
        // the window with its launcher; a class the user set stays.
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", MORVENHAL_APP_ID, 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", MORVENHAL_APP_ID, 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(displaysNamed() + ": " + SDL_GetError());
        watchForDisplayLoss(SDL_GetCurrentVideoDriver());
        className = name;
        procedure = windowProcedure;
        return true;
    }

    bool unregisterClass(const char* name) override {
        // The name must match the registered one, otherwise nothing is shut down.
        if (!procedure || className != name) return false;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        procedure = nullptr;
        className.clear();
        // Messages not yet taken are dropped, a posted WM_QUIT included, so a later registration
        // starts with an empty queue.
        pending.clear();
        return true;
    }

    bool screenSize(int& width, int& height) override {
        SDL_Rect desktop{};
        // Measures display 0. On failure width and height keep the caller's values.
        if (!procedure || SDL_GetDisplayBounds(0, &desktop) != 0) return false;
        width = desktop.w;
        height = desktop.h;
        return true;
    }

    WindowHandle createWindow(const char* name, const char* title, int x, int y, int width, int height) override {
        return create(name, title, x, y, width, height, 0);
    }

    WindowHandle createFullScreenWindow(const char* name, const char* title) override {
        // Made at the desktop's size too, for the reason switchFullScreen gives.
        const SDL_Rect desktop = desktopBounds();
        const WindowHandle created = create(name, title, desktop.x, desktop.y, desktop.w, desktop.h,
                                            SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (created) SDL_ShowCursor(SDL_DISABLE);
        return created;
    }

    // A window manager takes its time over each switch, and one asked again before it is done
    // can end in a state the program did not ask for (flagged full screen at the desktop's size
    // while the program draws a window's picture); each switch also holds the loop up to about
    // a tenth of a second while SDL waits for the window manager. So a switch is made at most
    // every switchSpacing: one asked for sooner is only noted, and the last one noted is made
    // when that time is up. A switch made at once has its failure reported to the caller.
    bool switchFullScreen(WindowHandle target, bool fullScreen, int width, int height) override {
        if (!window || target != handle()) return fail("no such window");
        wanted = {fullScreen, width, height};
        return switchUnderWay ? true : makeWantedSwitch();
    }

    void setIcon(WindowHandle target, const std::uint8_t* pixels, int width, int height) override {
        if (!window || target != handle()) return;
        // The surface borrows the caller's pixels, which are only read here; the cast is there
        // because SDL takes a plain pointer. A row is width * 4 bytes with no padding, so 32
        // pixels take 128 bytes.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels), width, height,
                                                               32, width * 4, SDL_PIXELFORMAT_BGRA32);
        if (!icon) return;  // a window without its icon is still the intro
        SDL_SetWindowIcon(window, icon);
        // SDL keeps its own copy of the icon, so the surface can go at once and the pixels need
        // not outlive the call.
        SDL_FreeSurface(icon);
    }

    std::string failureReason() override { return reason; }

    bool clientSize(WindowHandle target, int& width, int& height) override {
        if (!window || target != handle()) return false;
        SDL_GL_GetDrawableSize(window, &width, &height);
        return true;
    }

    bool destroyWindow(WindowHandle target) override {
        if (!window || target != handle()) return false;
        SDL_DestroyWindow(window);
        window = nullptr;
        return true;
    }

    DeviceContext getDeviceContext(WindowHandle target) override {
        // A device context is the window's handle under another type, so there is nothing to
        // allocate, and releaseDeviceContext only checks that the pair still matches.
        return window && target == handle() ? DeviceContext(target) : 0;
    }

    bool releaseDeviceContext(WindowHandle target, DeviceContext dc) override {
        return window && target == handle() && dc == DeviceContext(target);
    }

    int choosePixelFormat(DeviceContext dc, const PixelFormatRequest& request) override {
        const std::uint32_t needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        // The attributes set in create decide the format, so a request is compared with that one
        // format. 32 colour bits with 16 depth bits fit; 24 depth bits do not.
        const bool fits = (request.flags & needed) == needed && request.pixelType == PFD_TYPE_RGBA &&
                          request.colorBits <= 32 && request.depthBits <= 16 && request.stencilBits == 0;
        if (!windowOf(dc)) return 0;
        // The false that fail returns becomes 0, the number for no format.
        return fits ? 1 : fail("no format of 32-bit RGBA, double-buffered, 16-bit depth, no stencil fits the request");
    }

    bool setPixelFormat(DeviceContext dc, int format, const PixelFormatRequest&) override {
        // Nothing is left to set, because the window was created with its format; 1 is the only
        // number choosePixelFormat hands out.
        return windowOf(dc) && (format == 1 || fail("format " + std::to_string(format) + " is not one this system makes"));
    }

    GlContext createContext(DeviceContext dc) override {
        SDL_Window* target = windowOf(dc);
        if (!target) return 0;
        const GlContext context = GlContext(SDL_GL_CreateContext(target));
        if (!context) fail(SDL_GetError());
        return context;
    }

    bool makeCurrent(DeviceContext dc, GlContext context) override {
        // Both 0 detaches the current context. Only one of them being 0 is an error, caught below.
        if (dc == 0 && context == 0) return SDL_GL_MakeCurrent(window, nullptr) == 0;
        SDL_Window* target = windowOf(dc);
        if (!target || !context) return false;
        return SDL_GL_MakeCurrent(target, SDL_GLContext(context)) == 0 || fail(SDL_GetError());
    }

    bool deleteContext(GlContext context) override {
        if (!context) return false;
        SDL_GL_DeleteContext(SDL_GLContext(context));
        return true;
    }

    void showWindow(WindowHandle target) override {
        if (!window || target != handle()) return;
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
    }

    bool swapBuffers(DeviceContext dc) override {
        SDL_Window* target = windowOf(dc);
        if (!target) return false;
        SDL_GL_SwapWindow(target);
        // The time is read after the swap returns, since the detector compares return times. At 60
        // Hz the period is 1000000 / 60 = 16666 microseconds, and swaps count as waiting from a
        // median of 12500. Until refreshRate has stored a rate, 60 Hz is assumed.
        swapWaits.swapReturned(microsecondsNow(), 1000000u / std::uint32_t(displayRate > 0 ? displayRate : 60));
        frameShown();
        return true;
    }

    // SDL applies the interval to the current GL context, so makeCurrent has to come first.
    bool setSwapInterval(int interval) override { return SDL_GL_SetSwapInterval(interval) == 0; }

    int refreshRate(WindowHandle target) override {
        SDL_DisplayMode mode{};
        if (!window || target != handle() || SDL_GetWindowDisplayMode(window, &mode) != 0) return 0;
        // Kept for swapBuffers, which needs the refresh period. A failed query returns 0 but
        // leaves the earlier rate in place.
        displayRate = mode.refresh_rate;
        return displayRate;
    }

    bool swapWaitsForDisplay() override { return swapWaits.swapsWait(); }

    bool peekMessage(Message& message) override {
        if (switchUnderWay && switchSettled()) {
            switchUnderWay = false;
            if (wanted.fullScreen != made.fullScreen) makeWantedSwitch();
        }
        // A stop signal asks the loop to finish as a close request does.
        if (window && takeStopRequest()) pending.push_back({handle(), WM_CLOSE, 0, 0});
        SDL_Event event;
        while (pending.empty() && SDL_PollEvent(&event)) translateSdlEvent(window, event, pending);
        if (pending.empty()) return false;
        message = pending.front();
        pending.pop_front();
        return true;
    }

    MessageResult dispatchMessage(const Message& message) override {
        // WM_QUIT is meant for the message loop and carries no window, so it never reaches the
        // procedure.
        if (!procedure || message.message == WM_QUIT) return 0;
        return procedure(message.window, message.message, message.wParam, message.lParam);
    }

    // Joins the end of the queue, so messages already waiting are still delivered before the loop
    // sees WM_QUIT.
    void postQuitMessage(int exitCode) override { pending.push_back({0, WM_QUIT, WParam(exitCode), 0}); }

    MessageResult defaultWindowProcedure(WindowHandle target, std::uint32_t message, WParam wParam,
                                         LParam) override {
        if (message != WM_SYSCOMMAND) return 0;
        // Win32 reserves the low four bits of a system command, so they are masked off: 0xF142 is
        // handled as 0xF140, SC_SCREENSAVE.
        switch (wParam & 0xFFF0u) {
        case SC_SCREENSAVE:
        case SC_MONITORPOWER:
            // Gaining focus turns the screen saver off and then posts SC_SCREENSAVE. A procedure
            // that passes the message on to here lets the saver run again; one that keeps it holds
            // the saver off.
            SDL_EnableScreenSaver();
            break;
        case SC_CLOSE:
            // Calls the procedure directly instead of queueing, so it is re-entered before this
            // call returns.
            if (procedure) procedure(target, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            if (window) SDL_MinimizeWindow(window);
            break;
        }
        return 0;
    }

    WindowHandle activeWindow() override {
        return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) ? handle() : 0;
    }

    WindowHandle foregroundWindow() override {
        // Any window that is not hidden counts, whether or not it has the focus.
        return window && !(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) ? handle() : 0;
    }

private:
    // Returns false so that a caller can record the reason and fail in one statement.
    bool fail(std::string why) {
        reason = std::move(why);
        return false;
    }

    struct ScreenState {
        bool fullScreen = false;
        int width = 0, height = 0;  // of the window when not full screen
    };

    // Moved and sized by hand as well as marked: without a window manager to act on the
    // full-screen state (Xvfb, a kiosk), the window would keep the size it had.
    bool makeWantedSwitch() {
        if (wanted.fullScreen) {
            const SDL_Rect desktop = desktopBounds();
            SDL_SetWindowPosition(window, desktop.x, desktop.y);
            SDL_SetWindowSize(window, desktop.w, desktop.h);
            if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return fail(SDL_GetError());
        } else {
            if (SDL_SetWindowFullscreen(window, 0) != 0) return fail(SDL_GetError());
            SDL_SetWindowSize(window, wanted.width, wanted.height);
            SDL_SetWindowPosition(window, 0, 0);
        }
        SDL_ShowCursor(wanted.fullScreen ? SDL_DISABLE : SDL_ENABLE);
        made = wanted;
        switchUnderWay = true;
        switchMadeAt = microsecondsNow();
        return true;
    }

    bool switchSettled() const {
        constexpr std::uint64_t switchSpacing = 250000;  // µs
        return microsecondsNow() - switchMadeAt >= switchSpacing;
    }

    // The desktop, or 640 x 480 where the display reports none.
    static SDL_Rect desktopBounds() {
        // The fallback is filled in beforehand and stays when SDL cannot report the bounds.
        SDL_Rect desktop{0, 0, 640, 480};
        SDL_GetDisplayBounds(0, &desktop);
        return desktop;
    }

    WindowHandle create(const char* name, const char* title, int x, int y, int width, int height,
                        std::uint32_t extraFlags) {
        if (!procedure || className != name || window) return 0;
        // The one pixel format our windows are made for; X11 fixes the visual at creation.
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        const std::uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | extraFlags;
        const SDL_Rect desktop = desktopBounds();
        chooseSoftwareRasterizerThreads(desktop.w, desktop.h);  // the first GL window loads the driver
        window = SDL_CreateWindow(title, x, y, width, height, flags);
        swapWaits = SwapWaitDetector{};
        made = wanted = {(extraFlags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0, width, height};
        switchUnderWay = false;
        if (!window) {
            fail(SDL_GetError());
            return 0;
        }
        return handle();
    }

    // The handle is SDL's window ID, which is never 0 for a live window, leaving 0 free to mean
    // none. Callers check window first.
    WindowHandle handle() const { return WindowHandle(SDL_GetWindowID(window)); }

    SDL_Window* windowOf(DeviceContext dc) const {
        // A device context of 0 or of an earlier window gives null, which callers treat as
        // failure.
        return window && dc == DeviceContext(handle()) ? window : nullptr;
    }

    std::string className;
    WindowProcedure procedure = nullptr;
    SDL_Window* window = nullptr;
    std::deque<Message> pending;  // posted and translated messages not yet taken
    ScreenState wanted, made;     // the last switch asked for, and the last one made
    bool switchUnderWay = false;  // made less than a switch's spacing ago
    std::uint64_t switchMadeAt = 0;  // µs
    SwapWaitDetector swapWaits;
    int displayRate = 0;  // Hz, 0 when the display reports none
    std::string reason;   // of the last failure
};

SdlWindowSystem sdlWindowSystem;
// Not owned: a double must outlive its installation, until nullptr or another system replaces it.
WindowSystem* installed = &sdlWindowSystem;

}  // namespace

WindowSystem& windowSystem() { return *installed; }
void installWindowSystem(WindowSystem* system) { installed = system ? system : &sdlWindowSystem; }

}  // namespace platform
