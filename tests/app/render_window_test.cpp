/*
 * Checks how the render window opens, answers messages and closes, using a double for the window
 * system and a headless GL that takes the viewport and matrix calls. A test either calls the
 * window procedure directly through send, or opens a window and reads back what the double
 * recorded and what the GL now holds. The double logs calls and fails the steps named in its
 * refused set. Message boxes go to the same log, so their order against the release steps can be
 * compared. windowActive, keyDown and deviceContext are globals that outlive a test, so the
 * fixture resets the first two before each test and closes the window after it.
 */
#include "app/render_window.h"

#include "tests/support/headless_gl.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/window_system_double.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace platform;
using testsupport::MessageBoxRecorder;
using testsupport::WindowSystemDouble;

namespace {

using Log = std::vector<std::string>;

// The teardown's steps, in the order it must take them: the context is let go and deleted
// before the device context is released, the window destroyed and its class unregistered.
const Log releaseOrder{"makeCurrent(none)", "deleteContext", "releaseDeviceContext", "destroyWindow",
                       "unregisterClass"};

// The whole entry must match: "makeCurrent(none)" counts as a release, while the plain
// "makeCurrent" of an opening does not.
bool isRelease(const std::string& entry) {
    return std::find(releaseOrder.begin(), releaseOrder.end(), entry) != releaseOrder.end();
}

// The release steps a log holds, in their order, whatever else was called between them.
Log releasesIn(const Log& log) {
    Log released;
    // Copying keeps the order and any duplicates, so a step taken twice or out of turn makes the
    // comparison with releaseOrder fail.
    std::copy_if(log.begin(), log.end(), std::back_inserter(released), isRelease);
    return released;
}

// Compares whole entries as isRelease does, so a "makeCurrent(none)" in the log does not satisfy a
// search for "makeCurrent".
bool called(const Log& log, const std::string& step) { return std::find(log.begin(), log.end(), step) != log.end(); }

// Reads x, y, width and height back from the GL, so a test sees the viewport in force and not the
// one that was asked for.
std::vector<GLint> currentViewport() {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Two pointers cannot become GLint elements, so these braces pick the vector's iterator-range
    // constructor and copy the four values.
    return {viewport, viewport + 4};
}

class RenderWindow : public testsupport::HeadlessGl {
protected:
    void SetUp() override {
        // The base fixture goes first, before this one puts the window code's globals into a known
        // state.
        HeadlessGl::SetUp();
        windowActive = true;
        std::fill(std::begin(keyDown), std::end(keyDown), false);
        // Boxes and window calls share one log; without this the tests could not tell whether a
        // box came before or after a release.
        boxes.log = &windows.log;
    }
    void TearDown() override { closeRenderWindow(); }  // leaves no handle for the next test

    // Bypasses the message queue: the procedure runs at once, and its own answer comes back for
    // the test to check.
    MessageResult send(std::uint32_t message, WParam wParam, LParam lParam = 0) {
        return renderWindowProc(WindowSystemDouble::window, message, wParam, lParam);
    }

    // Declared before boxes, so it is destroyed after it, and the log that boxes points to lives
    // as long as the pointer.
    WindowSystemDouble windows;
    MessageBoxRecorder boxes;
};

// Only the ratio of the two arguments matters, so 4 and 3 describe any 4:3 scene, such as one of
// 1440x1080. It also checks that the modelview matrix was reset and left selected.
void expectPerspective(int width, int height) {
    // gluPerspective(45, aspect, 0.1f, 100) written out.
    const double aspect = double(width) / double(height);
    // The float 0.1f is not exactly 0.1, so it is widened here to use the same near plane as a
    // call that passes 0.1f.
    const double zNear = double(0.1f), zFar = 100.0;
    // 45 * pi / 360 is half the 45 degree angle in radians, which makes f about 2.414. At 4:3 the
    // first element is then about 1.811, at 300x600 about 4.828.
    const double f = 1.0 / std::tan(45.0 * M_PI / 360.0);
    // OpenGL stores matrices by column, so the -1 that copies the negated depth into w is element
    // 11, and the depth offset is element 14.
    const double expected[16] = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (zFar + zNear) / (zNear - zFar), -1,
                                 0, 0, 2 * zFar * zNear / (zNear - zFar), 0};
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(projection[i], expected[i], 1e-5) << "element " << i;
    GLfloat modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    // Elements 0, 5, 10 and 15 are the diagonal. An identity matrix is loaded and not computed, so
    // the comparison can be exact.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(modelview[i], i % 5 == 0 ? 1.0f : 0.0f) << "modelview " << i;
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // With the projection matrix still selected, the scene's own transforms would be multiplied
    // into it.
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(RenderWindow, ActivateFollowsTheMinimisedStateAlone) {
    struct Case {
        WParam state, minimised;
        bool active;
    };
    // The state is varied against the minimised word. An inactive window that is not minimised
    // must still count as active, and any nonzero minimised word, such as 0x7FFF, must count as
    // minimised.
    const Case cases[] = {
        {WA_INACTIVE, 1, false}, {WA_ACTIVE, 0, true},  {WA_ACTIVE, 1, false},
        {WA_INACTIVE, 0, true},  {2 /* click-active */, 0x7FFF, false}, {2, 0, true},
    };
    for (const Case& c : cases) {
        // Starting from the opposite value makes a message that changes nothing fail the check.
        windowActive = !c.active;
        // The low word carries the activation state and the high word the minimised flag.
        EXPECT_EQ(send(WM_ACTIVATE, makeLong(std::uint32_t(c.state), std::uint32_t(c.minimised))), 0);
        EXPECT_EQ(windowActive, c.active) << "state " << c.state << " minimised " << c.minimised;
    }
}

TEST_F(RenderWindow, CloseOnlyPostsQuitWithZero) {
    EXPECT_EQ(send(WM_CLOSE, 0), 0);
    ASSERT_EQ(windows.queue.size(), 1u);
    EXPECT_EQ(windows.queue.front().message, WM_QUIT);
    EXPECT_EQ(windows.queue.front().wParam, 0u);
    EXPECT_TRUE(releasesIn(windows.log).empty());  // the main loop tears down, not the message
}

TEST_F(RenderWindow, KeysFollowDownRepeatAndUp) {
    EXPECT_EQ(send(WM_KEYDOWN, VK_ESCAPE, 1), 0);
    EXPECT_TRUE(keyDown[VK_ESCAPE]);
    EXPECT_EQ(send(WM_KEYDOWN, VK_ESCAPE, 1 | KEY_REPEAT_BIT), 0);  // auto-repeat
    EXPECT_TRUE(keyDown[VK_ESCAPE]);
    // Counting the whole table shows that Escape's messages touched no other key's entry.
    EXPECT_EQ(std::count(std::begin(keyDown), std::end(keyDown), true), 1);
    EXPECT_EQ(send(WM_KEYDOWN, 'A'), 0);
    EXPECT_EQ(send(WM_KEYUP, VK_ESCAPE), 0);
    EXPECT_FALSE(keyDown[VK_ESCAPE]);
    EXPECT_TRUE(keyDown['A']);
    EXPECT_EQ(send(WM_KEYDOWN, 0x1234), 0);  // no such key: handled, nothing outside the table is written
    // Only 'A' is still down. Had 0x1234 been cut to its low byte 0x34, the entry for '4' would be
    // set and the count would be 2.
    EXPECT_EQ(std::count(std::begin(keyDown), std::end(keyDown), true), 1);
}

// The double's default window procedure answers 99, so 0 means the window kept the message.
TEST_F(RenderWindow, ScreenSaverAndMonitorPowerAreRefusedOtherCommandsPassOn) {
    EXPECT_EQ(send(WM_SYSCOMMAND, SC_SCREENSAVE), 0);
    EXPECT_EQ(send(WM_SYSCOMMAND, SC_MONITORPOWER), 0);
    // Refusing this one as well would keep the system menu's close command from reaching the
    // default procedure, which turns it into WM_CLOSE.
    EXPECT_EQ(send(WM_SYSCOMMAND, SC_CLOSE), 99);
    EXPECT_EQ(send(0x0400, 5), 99);  // a message the window does not handle
}

TEST_F(RenderWindow, OpensAFramelessClientAreaAtTheTopLeftWithAGlContext) {
    ASSERT_TRUE(openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(windows.title, "Morvenhal tIK - 2004");
    EXPECT_FALSE(windows.fullScreen);
    EXPECT_EQ(windows.windowX, 0);
    EXPECT_EQ(windows.windowY, 0);
    EXPECT_EQ(windows.clientWidth, 640);
    EXPECT_EQ(windows.clientHeight, 480);
    EXPECT_EQ(windows.pixelFormat.flags, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER);
    EXPECT_EQ(windows.pixelFormat.pixelType, PFD_TYPE_RGBA);
    // The depth of 32 is the last number passed to openRenderWindow, handed through to the pixel
    // format request.
    EXPECT_EQ(windows.pixelFormat.colorBits, 32);
    EXPECT_EQ(windows.pixelFormat.depthBits, 16);
    EXPECT_EQ(windows.pixelFormat.stencilBits, 0);
    EXPECT_EQ(deviceContext, WindowSystemDouble::dc);
    EXPECT_TRUE(called(windows.log, "makeCurrent"));
    EXPECT_TRUE(called(windows.log, "showWindow"));
    EXPECT_TRUE(releasesIn(windows.log).empty());
    EXPECT_EQ(currentViewport(), (std::vector<GLint>{0, 0, 640, 480}));

    // Clearing the log first leaves only the teardown's calls to be compared.
    windows.log.clear();
    closeRenderWindow();
    EXPECT_EQ(releasesIn(windows.log), releaseOrder);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(deviceContext, 0u);
}

// A refused step releases what the steps before it made, in the teardown's order, and only
// then shows its box.
TEST_F(RenderWindow, EachFailingCreationStepShowsItsBoxAfterTheTeardown) {
    struct Case {
        const char* step;
        const char* text;
        Log released;
    };
    // What must be undone once a device context is held but no GL context exists yet. Earlier
    // refusals undo less: without a device context the window and class go, without a window only
    // the class, and without a class nothing.
    const Log window{"releaseDeviceContext", "destroyWindow", "unregisterClass"};
    const Case cases[] = {
        {"registerClass", "Failed To Register The Window Class.", {}},
        {"createWindow", "Window Creation Error.", {"unregisterClass"}},
        {"getDeviceContext", "Can't Create A GL Device Context.", {"destroyWindow", "unregisterClass"}},
        {"choosePixelFormat", "Can't Find A Suitable PixelFormat.", window},
        {"setPixelFormat", "Can't Set The PixelFormat.", window},
        {"createContext", "Can't Create A GL Rendering Context.", window},
        {"makeCurrent", "Can't Activate The GL Rendering Context.", releaseOrder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        windows.log.clear();
        boxes.boxes.clear();
        // Assigning replaces the previous case's refusal, so one step fails at a time and the
        // steps before it succeed.
        windows.refused = {c.step};
        testing::internal::CaptureStderr();
        const WindowOpening opening = openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32);
        // The box keeps its text; one line under it gives the window system's reason.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("morvenhal: the window could not be set up: ") + c.step + " refused\n");
        EXPECT_FALSE(opening);
        // The refusal text is kept for a window larger than the screen; a failed creation step
        // reports through its box and stderr instead.
        EXPECT_TRUE(opening.refusal.empty());
        EXPECT_EQ(releasesIn(windows.log), c.released);
        EXPECT_EQ(deviceContext, 0u);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, c.text);
        EXPECT_EQ(boxes.boxes[0].caption, "ERROR");
        EXPECT_EQ(boxes.boxes[0].icon, BoxIcon::Exclamation);
        // The box is found by its log entry, and everything from there to the end of the log must
        // be free of release steps.
        const auto box = std::find(windows.log.begin(), windows.log.end(), std::string("box: ") + c.text);
        EXPECT_TRUE(std::none_of(box, windows.log.end(), isRelease)) << "a release after the box";
    }
}

TEST_F(RenderWindow, TeardownShowsEachFailureAndNeverStopsEarly) {
    struct Case {
        std::set<std::string> refused;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {{"makeCurrent(none)"}, {"Release Of DC And RC Failed."}},
        {{"deleteContext"}, {"Release Rendering Context Failed."}},
        {{"releaseDeviceContext"}, {"Release Device Context Failed."}},
        {{"destroyWindow"}, {"Could Not Release hWnd."}},
        {{"unregisterClass"}, {"Could Not Unregister Class."}},
        {{releaseOrder.begin(), releaseOrder.end()},
         {"Release Of DC And RC Failed.", "Release Rendering Context Failed.", "Release Device Context Failed.",
          "Could Not Release hWnd.", "Could Not Unregister Class."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.back());
        // The refusals of the previous case are lifted so that this opening succeeds; the new ones
        // are set only once the window is open.
        windows.refused.clear();
        ASSERT_TRUE(openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32));
        windows.log.clear();
        boxes.boxes.clear();
        windows.refused = c.refused;
        closeRenderWindow();
        // The double logs a step even when it refuses it, so a complete list here means that no
        // failure cut the teardown short.
        EXPECT_EQ(releasesIn(windows.log), releaseOrder);
        std::vector<std::string> texts;
        for (const auto& box : boxes.boxes) {
            texts.push_back(box.text);
            EXPECT_EQ(box.caption, "SHUTDOWN ERROR");
            EXPECT_EQ(box.icon, BoxIcon::Information);
        }
        // The boxes must come in the order of the steps; with all five refused, all five texts are
        // expected.
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(RenderWindow, ASecondTeardownFindsNothingButTheClass) {
    ASSERT_TRUE(openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32));
    closeRenderWindow();
    windows.log.clear();
    closeRenderWindow();
    // The first teardown cleared the handles, so their steps are skipped, while the class is
    // unregistered again regardless. The fixture's TearDown relies on this after tests that have
    // already closed their window.
    EXPECT_EQ(releasesIn(windows.log), Log{"unregisterClass"});
    EXPECT_TRUE(boxes.boxes.empty());
}

// Where the scene goes in a frame of each shape is the scene's own rule, tested with the scene;
// here only which rule each kind of window takes.
TEST_F(RenderWindow, WindowedTheSceneFillsTheClientAreaAndAZeroHeightCountsAsOne) {
    ASSERT_TRUE(openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32));
    glMatrixMode(GL_PROJECTION);  // resizing must leave the modelview matrix selected
    EXPECT_EQ(send(WM_SIZE, 0, LParam(makeLong(300, 600))), 0);
    EXPECT_EQ(currentViewport(), (std::vector<GLint>{0, 0, 300, 600}));
    // The default window has no bars: the perspective takes the client area's own shape, here 300
    // / 600 = 0.5.
    expectPerspective(300, 600);

    // A height of zero would divide by zero in the aspect ratio; counted as one, it gives 320 / 1.
    EXPECT_EQ(send(WM_SIZE, 0, LParam(makeLong(320, 0))), 0);
    EXPECT_EQ(currentViewport(), (std::vector<GLint>{0, 0, 320, 1}));
    expectPerspective(320, 1);
}

TEST_F(RenderWindow, FullScreenKeepsTheSceneAtFourByThreeInTheMiddle) {
    // The desktop size has to be set before opening, because the full-screen viewport follows it
    // and not the 640x480 asked for.
    windows.desktopWidth = 1280;
    windows.desktopHeight = 720;
    ASSERT_TRUE(openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32, WindowKind::FullScreen));
    EXPECT_TRUE(windows.fullScreen);
    // 720 lines at 4:3 are 960 wide, which leaves (1280 - 960) / 2 = 160 for the bar on each side.
    EXPECT_EQ(currentViewport(), (std::vector<GLint>{160, 0, 960, 720}));
    expectPerspective(4, 3);
}

TEST_F(RenderWindow, FullScreenASizeMessageKeepsTheBars) {
    ASSERT_TRUE(openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32, WindowKind::FullScreen));
    send(WM_SIZE, 0, LParam(makeLong(1920, 1080)));
    // 1080 * 4 / 3 = 1440, and (1920 - 1440) / 2 = 240.
    EXPECT_EQ(currentViewport(), (std::vector<GLint>{240, 0, 1440, 1080}));
    expectPerspective(4, 3);
    // Opening again after full screen checks that the 4:3 rule does not carry over into the next
    // window.
    closeRenderWindow();
    // The window that follows is a plain one again: its viewport fills it.
    ASSERT_TRUE(openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32));
    send(WM_SIZE, 0, LParam(makeLong(300, 600)));
    EXPECT_EQ(currentViewport(), (std::vector<GLint>{0, 0, 300, 600}));
}

TEST_F(RenderWindow, ASizedWindowOpensAtItsSizeWithTheSceneAtFourByThreeBetweenBars) {
    struct Case {
        int width, height;
        std::vector<GLint> viewport;
        float lineWidth;
        bool smoothLines;  // only above 480 lines of scene
    };
    // The scene is the largest 4:3 area that fits: 800x480 gives side bars of (800 - 640) / 2 =
    // 80, 640x600 gives bars of (600 - 480) / 2 = 60 above and below. Line width is scene height /
    // 480, so 720 lines give 1.5, but it never drops below 1: 48 lines still draw at 1.0.
    const Case cases[] = {
        {1280, 960, {0, 0, 1280, 960}, 2.0f, true},
        {1280, 720, {160, 0, 960, 720}, 1.5f, true},
        {800, 480, {80, 0, 640, 480}, 1.0f, false},
        {640, 600, {0, 60, 640, 480}, 1.0f, false},
        {64, 48, {0, 0, 64, 48}, 1.0f, false},
    };
    // The screen must be at least as large as every case, or the opening would be refused.
    windows.desktopWidth = 1920;
    windows.desktopHeight = 1080;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ASSERT_TRUE(openRenderWindow("Morvenhal tIK - 2004", c.width, c.height, 32, WindowKind::Sized));
        EXPECT_FALSE(windows.fullScreen);
        EXPECT_EQ(windows.windowX, 0);
        EXPECT_EQ(windows.windowY, 0);
        EXPECT_EQ(windows.clientWidth, c.width);
        EXPECT_EQ(windows.clientHeight, c.height);
        EXPECT_EQ(currentViewport(), c.viewport);
        GLfloat lineWidth = 0;
        glGetFloatv(GL_LINE_WIDTH, &lineWidth);
        EXPECT_EQ(lineWidth, c.lineWidth);
        EXPECT_EQ(glIsEnabled(GL_LINE_SMOOTH) == GL_TRUE, c.smoothLines);
        closeRenderWindow();
    }
}

TEST_F(RenderWindow, TheDefaultWindowAndASmallScreenDrawPlainLines) {
    struct Case {
        WindowKind kind;
        int desktopWidth, desktopHeight;
        bool smoothLines;
    };
    // Smoothing depends on the scene's height, not the desktop's. The default window keeps its 480
    // lines even on a 3840x2160 desktop, and 1024x480 is wide but no taller than 480.
    const Case cases[] = {
        {WindowKind::Default, 3840, 2160, false},
        {WindowKind::FullScreen, 640, 480, false},
        {WindowKind::FullScreen, 1024, 480, false},
        {WindowKind::FullScreen, 1280, 720, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.desktopWidth) + "x" + std::to_string(c.desktopHeight));
        windows.desktopWidth = c.desktopWidth;
        windows.desktopHeight = c.desktopHeight;
        ASSERT_TRUE(openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32, c.kind));
        EXPECT_EQ(glIsEnabled(GL_LINE_SMOOTH) == GL_TRUE, c.smoothLines);
        closeRenderWindow();
    }
}

// Only the window system knows the screen: a window larger than it is refused in one line, for
// the command line's refusal, with no box and nothing left open.
TEST_F(RenderWindow, AWindowLargerThanTheScreenIsRefusedBeforeItIsMade) {
    struct Case {
        int width, height;
    };
    windows.desktopWidth = 1280;
    windows.desktopHeight = 720;
    // One pixel too wide, one too high, and both: either dimension alone is enough for a refusal.
    for (const Case& c : {Case{1281, 720}, Case{1280, 721}, Case{4000, 3000}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        windows.log.clear();
        const WindowOpening opening = openRenderWindow("Morvenhal tIK - 2004", c.width, c.height, 32, WindowKind::Sized);
        EXPECT_FALSE(opening);
        EXPECT_EQ(opening.refusal, "window size " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                                       " is larger than the screen (1280x720)");
        EXPECT_FALSE(called(windows.log, "createWindow"));
        // The class is registered before the size is checked, so a refusal still has to unregister
        // it.
        EXPECT_EQ(windows.log.back(), "unregisterClass");
        EXPECT_TRUE(boxes.boxes.empty());
    }
    // A window of exactly the screen's size is allowed.
    EXPECT_TRUE(openRenderWindow("Morvenhal tIK - 2004", 1280, 720, 32, WindowKind::Sized));
}

TEST_F(RenderWindow, TheWindowWearsTheProgramsIcon) {
    ASSERT_TRUE(openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32));
    ASSERT_EQ(windows.iconWidth, 64);
    ASSERT_EQ(windows.iconHeight, 64);
    // The generated icon: orange lines on a clear ground.
    int clear = 0, orange = 0;
    for (std::size_t i = 0; i < windows.iconPixels.size(); i += 4) {
        const std::uint8_t* p = &windows.iconPixels[i];  // blue, green, red, alpha
        // An alpha of zero is clear ground. The orange test asks for an alpha above half, strong
        // red, middling green and little blue, which leaves out the faint edges of the lines.
        clear += p[3] == 0;
        orange += p[3] > 128 && p[2] > 200 && p[1] > 60 && p[1] < 200 && p[0] < 80;
    }
    // 64 * 4 = 256 of the 4096 pixels, a sixteenth of the icon. The bound is loose, so the drawing
    // may change a little without failing the test.
    EXPECT_GT(clear, 64 * 4);
    EXPECT_GT(orange, 64 * 4);
}

// F11, or Enter with Alt held, switches to full screen and back; the scene keeps 4:3 in both.
TEST_F(RenderWindow, FElevenAndAltEnterSwitchFullScreenAndBack) {
    windows.desktopWidth = 1280;
    windows.desktopHeight = 720;
    ASSERT_TRUE(openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32));
    windows.log.clear();
    send(WM_KEYDOWN, VK_F11, 1);
    // The whole log is compared, so the switch must not destroy and remake the window or its GL
    // context.
    EXPECT_EQ(windows.log, Log{"switchFullScreen(on)"});
    EXPECT_TRUE(windows.fullScreen);
    EXPECT_EQ(currentViewport(), (std::vector<GLint>{160, 0, 960, 720}));
    send(WM_KEYDOWN, VK_F11, 1 | KEY_REPEAT_BIT);  // held: no second switch
    send(WM_KEYUP, VK_F11);
    send(WM_KEYDOWN, VK_F11, 1);
    EXPECT_EQ(windows.log, (Log{"switchFullScreen(on)", "switchFullScreen(off)"}));
    EXPECT_FALSE(windows.fullScreen);
    // Leaving full screen must bring back the client size the window had before, not just clear
    // the flag.
    EXPECT_EQ(windows.clientWidth, 640);
    EXPECT_EQ(windows.clientHeight, 480);
    EXPECT_EQ(currentViewport(), (std::vector<GLint>{0, 0, 640, 480}));

    windows.log.clear();
    send(WM_KEYDOWN, VK_RETURN, 1);  // Enter alone does nothing
    EXPECT_TRUE(windows.log.empty());
    send(WM_KEYUP, VK_RETURN);
    // Alt goes down once and stays held through both presses of Enter, so each new press switches
    // again.
    send(WM_KEYDOWN, VK_MENU, 1);
    send(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(windows.log, Log{"switchFullScreen(on)"});
    send(WM_KEYUP, VK_RETURN);
    send(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(windows.log, (Log{"switchFullScreen(on)", "switchFullScreen(off)"}));

    // A switch the window system refuses leaves the window as it was.
    windows.refused = {"switchFullScreen(on)"};
    send(WM_KEYDOWN, VK_F11, 1);
    EXPECT_FALSE(windows.fullScreen);
    EXPECT_EQ(currentViewport(), (std::vector<GLint>{0, 0, 640, 480}));
}

// The main loop looks at the keys only on a pass without a message, when a quick tap's down and up
// may both have been handled. The press is therefore remembered apart from keyDown.
TEST_F(RenderWindow, APressCountsOnceEvenWhenItsReleaseCameFirst) {
    ASSERT_TRUE(openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32));
    EXPECT_FALSE(takeKeyPress(VK_ESCAPE));
    send(WM_KEYDOWN, VK_ESCAPE, 1);
    send(WM_KEYUP, VK_ESCAPE);
    EXPECT_FALSE(keyDown[VK_ESCAPE]);
    EXPECT_TRUE(takeKeyPress(VK_ESCAPE));
    // Taking a press uses it up, so one tap cannot be acted on twice.
    EXPECT_FALSE(takeKeyPress(VK_ESCAPE));
    send(WM_KEYDOWN, VK_ESCAPE, 1 | KEY_REPEAT_BIT);  // auto-repeat is no new press
    EXPECT_FALSE(takeKeyPress(VK_ESCAPE));
    // A repeat still marks the key as held, although it leaves no press to take.
    EXPECT_TRUE(keyDown[VK_ESCAPE]);
}

}  // namespace
