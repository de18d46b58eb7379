// F11 pressed over and over on the real intro under a window manager (openbox on a private Xvfb):
// soon after the last press the window is in the state the presses add up to, flagged so by the
// window manager, at its size, and the picture fills it (a picture drawn for the other size
// would leave part of the window undrawn, white); and it stays so.
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A program on the display, ended (SIGTERM, then SIGKILL) when the object goes.
class Running {
public:
    Running(const std::string& display, const std::vector<std::string>& argv) {
        pid_ = fork();
        if (pid_ != 0) return;
        setenv("DISPLAY", display.c_str(), 1);
        freopen("/dev/null", "w", stdout);
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    ~Running() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 500 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, WNOHANG);
    }
    bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

private:
    pid_t pid_ = -1;
};

struct WindowState {
    bool flaggedFullScreen = false;
    int width = 0, height = 0;
    double white = 1;  // the share of the window's pixels that are pure white
};

// A window read while the window manager resizes it gives an X error (BadMatch), which Xlib's own
// handler would end the test with; the reading is taken as not yet agreeing instead.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

class FullScreenStorm : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(xvfb.running());
        x = XOpenDisplay(xvfb.name.c_str());
        ASSERT_NE(x, nullptr);
        XSetErrorHandler(ignoreXError);
    }
    void TearDown() override {
        if (x) XCloseDisplay(x);
    }

    bool managed() {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
        const bool found = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format,
                                              &items, &after, &value) == Success &&
                           items == 1;
        if (value) XFree(value);
        return found;
    }

    Window findIntro(Window parent) {
        char* name = nullptr;
        if (XFetchName(x, parent, &name) && name) {
            const bool same = std::string(name) == "Morvenhal tIK - 2004";
            XFree(name);
            if (same) return parent;
        }
        Window root = 0, grandparent = 0, *children = nullptr, found = 0;
        unsigned int count = 0;
        if (!XQueryTree(x, parent, &root, &grandparent, &children, &count)) return 0;
        for (unsigned int i = 0; i < count && !found; ++i) found = findIntro(children[i]);
        if (children) XFree(children);
        return found;
    }

    WindowState state(Window window) {
        WindowState now;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        const Atom netState = XInternAtom(x, "_NET_WM_STATE", False);
        const Atom fullScreen = XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False);
        if (XGetWindowProperty(x, window, netState, 0, 32, False, XA_ATOM, &type, &format, &items, &after, &value) ==
                Success &&
            value) {
            for (unsigned long i = 0; i < items; ++i)
                if (reinterpret_cast<Atom*>(value)[i] == fullScreen) now.flaggedFullScreen = true;
            XFree(value);
        }
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(x, window, &attributes)) return now;
        now.width = attributes.width;
        now.height = attributes.height;
        if (XImage* image = XGetImage(x, window, 0, 0, unsigned(now.width), unsigned(now.height), AllPlanes, ZPixmap)) {
            long white = 0;
            for (int row = 0; row < now.height; ++row)
                for (int column = 0; column < now.width; ++column)
                    if ((XGetPixel(image, column, row) & 0xFFFFFF) == 0xFFFFFF) ++white;
            now.white = double(white) / double(now.width * now.height);
            XDestroyImage(image);
        }
        return now;
    }

    testsupport::XvfbDisplay xvfb;
    Display* x = nullptr;
};

struct StormCase {
    int presses;
    bool fullScreen;  // where they leave the intro
    int width, height;
};

TEST_F(FullScreenStorm, SoonAfterTheLastPressWindowAndPictureAgreeWithThePressesAndStaySo) {
    constexpr double settleWithin = 3, holdFor = 1;  // s
    constexpr double whiteAtMost = 0.01;
    Running windowManager(xvfb.name, {"openbox"});
    for (const auto deadline = Clock::now() + std::chrono::seconds(30); !managed();) {
        ASSERT_LT(Clock::now(), deadline) << "openbox did not take the display";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const StormCase cases[] = {{50, false, 640, 480}, {49, true, 1024, 768}};
    for (const StormCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.presses << " presses");
        Running intro(xvfb.name, {INTRO, "--mute"});
        Window window = 0;
        for (const auto deadline = Clock::now() + std::chrono::seconds(30); !window; window = findIntro(DefaultRootWindow(x))) {
            ASSERT_TRUE(intro.running());
            ASSERT_LT(Clock::now(), deadline) << "no window";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The window manager takes a window it has mapped only then; until it has, activating
        // the window fails.
        const std::string id = std::to_string(window);
        for (const auto deadline = Clock::now() + std::chrono::seconds(30);
             xvfb.run("xdotool windowactivate --sync " + id + " 2>/dev/null") != 0;) {
            ASSERT_LT(Clock::now(), deadline) << "the window could not be activated";
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_EQ(xvfb.run("xdotool key --repeat-delay 30 --repeat " + std::to_string(c.presses) + " F11"), 0);
        const auto deadline = Clock::now() + std::chrono::duration<double>(settleWithin);
        WindowState now = state(window);
        const auto agrees = [&](const WindowState& s) {
            return s.flaggedFullScreen == c.fullScreen && s.width == c.width && s.height == c.height &&
                   s.white <= whiteAtMost;
        };
        while (!agrees(now = state(window))) {
            ASSERT_LT(Clock::now(), deadline)
                << "flagged full screen " << now.flaggedFullScreen << ", " << now.width << " x " << now.height
                << ", " << now.white * 100 << " % of it white";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (const auto until = Clock::now() + std::chrono::duration<double>(holdFor); Clock::now() < until;) {
            now = state(window);
            ASSERT_TRUE(agrees(now)) << "it changed again: flagged full screen " << now.flaggedFullScreen << ", "
                                     << now.width << " x " << now.height << ", " << now.white * 100 << " % white";
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(intro.running());
    }
}

}  // namespace
