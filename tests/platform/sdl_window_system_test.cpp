// The SDL window system on a real X server: what its events become as window messages.
#include "platform/window/window.h"

#include "platform/process/stop_signals.h"

#include "tests/support/xvfb_display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <functional>
#include <vector>

using namespace platform;

namespace {

// Shared by both fixtures' window procedure. SetUp of SdlWindowSystem empties it before the window
// is created, so a test there finds its own window's messages, those sent during creation
// included.
std::vector<Message> received;
bool refuseScreenSaver = true;

// Records before answering, so refused messages are in the list too. Returning 0 without calling
// the default is the refusal; everything else gets the default's answer.
MessageResult recordingProcedure(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    received.push_back({window, message, wParam, lParam});
    if (message == WM_SYSCOMMAND && wParam == SC_SCREENSAVE && refuseScreenSaver) return 0;
    return windowSystem().defaultWindowProcedure(window, message, wParam, lParam);
}

// The high word of wParam is the minimised flag, the low word the activation state. With minimised
// false this also matches a window losing focus, so a test that means gaining it checks the low
// word as well.
bool isActivate(const Message& m, bool minimised) {
    return m.message == WM_ACTIVATE && (hiWord(m.wParam) != 0) == minimised;
}

class SdlWindowSystem : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display = new testsupport::XvfbDisplay; }
    static void TearDownTestSuite() { delete display; }

    // The order matters: the class before its window, the pixel format before the context, the
    // context current before the window shows. A failed ASSERT here skips the test body, but
    // GoogleTest still runs TearDown.
    void SetUp() override {
        ASSERT_TRUE(display->running()) << "Xvfb did not start";
        received.clear();
        refuseScreenSaver = true;
        ASSERT_TRUE(windows.registerClass("OpenGL", recordingProcedure)) << SDL_GetError();
        window = windows.createWindow("OpenGL", "sdl window test", 0, 0, 320, 200);
        ASSERT_NE(window, 0u);
        dc = windows.getDeviceContext(window);
        const PixelFormatRequest request{PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA,
                                         32, 16, 0};
        const int format = windows.choosePixelFormat(dc, request);
        ASSERT_TRUE(windows.setPixelFormat(dc, format, request));
        context = windows.createContext(dc);
        ASSERT_TRUE(windows.makeCurrent(dc, context));
        windows.showWindow(window);
    }

    void TearDown() override {
        // Undoes SetUp backwards, letting go of the context before deleting it and of the window
        // before its class.
        windows.makeCurrent(0, 0);
        windows.deleteContext(context);
        windows.releaseDeviceContext(window, dc);
        windows.destroyWindow(window);
        windows.unregisterClass("OpenGL");
    }

    // Takes and dispatches messages until one satisfies the condition or 5 s pass.
    bool pumpUntil(const std::function<bool(const Message&)>& condition) {
        // 500 rounds with a 10 ms wait make the 5 s; time spent dispatching comes on top.
        for (int i = 0; i < 500; ++i) {
            Message message;
            while (windows.peekMessage(message)) {
                windows.dispatchMessage(message);
                // Tested after the dispatch, so the window procedure has already recorded and
                // answered the message when this returns. Later messages stay queued for the next
                // call.
                if (condition(message)) return true;
            }
            SDL_Delay(10);
        }
        return false;
    }

    // The anchored search picks the window by its exact title for the command chained after it. A
    // failed ASSERT leaves only this helper, and the test goes on.
    void xdotool(const std::string& arguments) {
        ASSERT_EQ(display->run("xdotool search --name '^sdl window test$' " + arguments), 0) << arguments;
    }

    static testsupport::XvfbDisplay* display;
    WindowSystem& windows = windowSystem();
    WindowHandle window = 0;
    DeviceContext dc = 0;
    GlContext context = 0;
};

testsupport::XvfbDisplay* SdlWindowSystem::display = nullptr;

bool isScreenSaverQuery(const Message& m) { return m.message == WM_SYSCOMMAND && m.wParam == SC_SCREENSAVE; }

// Read before any window is made.
const bool rasterizerThreadsChosenByUser = std::getenv("LP_NUM_THREADS") != nullptr;

// Linux lists each thread of the process under /proc/self/task, its name in comm. rfind from
// position 0 matches only at the start, and the comparison adds 0 or 1. A thread that ends during
// the listing gives an empty name and is not counted.
int threadsNamed(const std::string& prefix) {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        count += name.rfind(prefix, 0) == 0;
    }
    return count;
}

// The test display is 1024 x 768: under a million pixels, so the floor of two threads.
TEST_F(SdlWindowSystem, TheSoftwareRasterizerDrawsOnTheThreadsChosenForTheDesktop) {
    // SetUp has made a window by now, so the variable itself no longer tells who set it; the value
    // noted at static initialisation does.
    if (rasterizerThreadsChosenByUser) GTEST_SKIP() << "LP_NUM_THREADS is set: the user's choice stands";
    ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
    // 1024 x 768 is 786,432 pixels; at one thread per 500,000 that is 1.57, rounded up to 2.
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "2");
    if (threadsNamed("llvmpipe-") == 0) GTEST_SKIP() << "the GL is not llvmpipe";
    EXPECT_EQ(threadsNamed("llvmpipe-"), 2);
}

TEST_F(SdlWindowSystem, FocusAsksTheWindowAndARefusalKeepsTheScreenSaverOffUntilFocusGoes) {
    ASSERT_TRUE(pumpUntil(isScreenSaverQuery));
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    // Looks through everything recorded, because pumpUntil may have taken the activation off the
    // queue on its way to the query.
    EXPECT_TRUE(std::any_of(received.begin(), received.end(), [](const Message& m) {
        return isActivate(m, false) && loWord(m.wParam) == WA_ACTIVE;
    }));
    EXPECT_EQ(windows.activeWindow(), window);
    xdotool("windowunmap");
    ASSERT_TRUE(pumpUntil([](const Message& m) { return isActivate(m, true); }));
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(SdlWindowSystem, AQueryPassedToTheDefaultAllowsTheScreenSaver) {
    // Must come after SetUp, which sets it to true, and before pumping, as the answer is given
    // during the dispatch.
    refuseScreenSaver = false;
    ASSERT_TRUE(pumpUntil(isScreenSaverQuery));
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(SdlWindowSystem, AnUnmappedWindowCountsAsMinimisedUntilMappedAgain) {
    ASSERT_TRUE(pumpUntil(isScreenSaverQuery));
    xdotool("windowunmap");
    ASSERT_TRUE(pumpUntil([](const Message& m) { return isActivate(m, true); }));
    xdotool("windowmap");
    // The previous wait consumed everything up to the minimised activation, so only one that
    // follows the unmapping can match here.
    ASSERT_TRUE(pumpUntil([](const Message& m) { return isActivate(m, false); }));
}

TEST_F(SdlWindowSystem, KeysArriveAsVirtualKeyDownThenUp) {
    ASSERT_TRUE(pumpUntil(isScreenSaverQuery));
    // The window spans 320 x 200 from the screen's corner, so 10,10 lies inside it, and the key
    // goes to whichever window has the focus.
    ASSERT_EQ(display->run("xdotool mousemove --sync 10 10 key Escape"), 0);
    ASSERT_TRUE(pumpUntil([](const Message& m) { return m.message == WM_KEYUP; }));
    std::vector<Message> keys;
    std::copy_if(received.begin(), received.end(), std::back_inserter(keys),
                 [](const Message& m) { return m.message == WM_KEYDOWN || m.message == WM_KEYUP; });
    // Exactly two: an auto-repeated key-down would make a third.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].message, WM_KEYDOWN);
    EXPECT_EQ(keys[0].wParam, WParam(VK_ESCAPE));
    EXPECT_EQ(keys[0].lParam & KEY_REPEAT_BIT, 0);
    EXPECT_EQ(keys[1].wParam, WParam(VK_ESCAPE));
}

TEST_F(SdlWindowSystem, ACloseRequestArrivesAsCloseAndAPostedQuitKeepsItsCode) {
    ASSERT_TRUE(pumpUntil(isScreenSaverQuery));  // the window is on the server and focused
    ASSERT_EQ(display->run(std::string(X_TEST_TOOL) + " close 'sdl window test'"), 0);
    ASSERT_TRUE(pumpUntil([](const Message& m) { return m.message == WM_CLOSE; }));
    windows.postQuitMessage(5);
    Message message{};
    // Nothing is dispatched here; the loop discards what is queued ahead of the quit and leaves
    // the quit in message for the code check. It does not wait, so an empty queue fails the test.
    bool quit = false;
    while (!quit && windows.peekMessage(message)) quit = message.message == WM_QUIT;
    ASSERT_TRUE(quit);
    EXPECT_EQ(message.wParam, 5u);
}

TEST_F(SdlWindowSystem, AStopSignalWhileTheLoopWatchesArrivesAsACloseRequest) {
    // The handler has to be in place before raise, or SIGTERM's default action would end the test
    // process.
    installStopSignals();
    watchStopRequests(true);
    raise(SIGTERM);
    const bool closed = pumpUntil([](const Message& m) { return m.message == WM_CLOSE; });
    // The result is held until the watch is off, so a failed check cannot leave it on for later
    // tests.
    watchStopRequests(false);
    EXPECT_TRUE(closed);
}

// A full-screen window on its own server, so the other tests keep their windowed one.
class SdlFullScreenWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display = new testsupport::XvfbDisplay; }
    static void TearDownTestSuite() { delete display; }
    void SetUp() override {
        ASSERT_TRUE(display->running()) << "Xvfb did not start";
        ASSERT_TRUE(windows.registerClass("OpenGL", recordingProcedure)) << SDL_GetError();
    }
    void TearDown() override {
        // Still 0 when SetUp failed or the window could not be created, as TearDown runs then too.
        if (window) windows.destroyWindow(window);
        windows.unregisterClass("OpenGL");
    }

    static testsupport::XvfbDisplay* display;
    WindowSystem& windows = windowSystem();
    WindowHandle window = 0;
};

testsupport::XvfbDisplay* SdlFullScreenWindow::display = nullptr;

TEST_F(SdlFullScreenWindow, CoversTheScreenWithThePointerHidden) {
    window = windows.createFullScreenWindow("OpenGL", "sdl full screen test");
    ASSERT_NE(window, 0u) << SDL_GetError();
    windows.showWindow(window);
    int width = 0, height = 0;
    ASSERT_TRUE(windows.clientSize(window, width, height));
    EXPECT_EQ(width, 1024);  // the server's screen
    EXPECT_EQ(height, 768);
    // SDL_QUERY reads the pointer's state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Asks the X server itself for size and position, where clientSize gave the window system's
    // answer. The pipeline's status is grep's, 0 when the geometry is found; -- stops grep from
    // reading the pattern as an option.
    EXPECT_EQ(display->run("xwininfo -name 'sdl full screen test' | grep -q -- '-geometry 1024x768+0+0'"), 0);
}

}  // namespace
