#include "app/render_window.h"

#include "tests/support/headless_gl.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/window_system_double.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace platform;
using testsupport::MessageBoxRecorder;
using testsupport::WindowSystemDouble;

namespace {

using Log = std::vector<std::string>;

class RenderWindow : public testsupport::HeadlessGl {
protected:
    void SetUp() override {
        HeadlessGl::SetUp();
        windowActive = true;
        std::fill(std::begin(keyDown), std::end(keyDown), false);
        boxes.log = &windows.log;
    }
    void TearDown() override { closeRenderWindow(); }  // leaves no handle for the next test

    MessageResult send(std::uint32_t message, WParam wParam, LParam lParam = 0) {
        return renderWindowProc(WindowSystemDouble::window, message, wParam, lParam);
    }

    WindowSystemDouble windows;
    MessageBoxRecorder boxes;
};

void expectPerspective(int width, int height) {
    // gluPerspective(45, aspect, 0.1f, 100) written out.
    const double aspect = double(width) / double(height);
    const double zNear = double(0.1f), zFar = 100.0;
    const double f = 1.0 / std::tan(45.0 * M_PI / 360.0);
    const double expected[16] = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (zFar + zNear) / (zNear - zFar), -1,
                                 0, 0, 2 * zFar * zNear / (zNear - zFar), 0};
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(projection[i], expected[i], 1e-5) << "element " << i;
    GLfloat modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(modelview[i], i % 5 == 0 ? 1.0f : 0.0f) << "modelview " << i;
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(RenderWindow, ResizeSetsViewportAndProjection) {
    struct Size {
        int width, height, viewportHeight;
    };
    for (const Size size : {Size{640, 480, 480}, Size{300, 600, 600}, Size{640, 0, 1}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        glMatrixMode(GL_PROJECTION);  // resizing must leave the modelview matrix selected
        resizeViewport(size.width, size.height);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        EXPECT_EQ(viewport[2], size.width);
        EXPECT_EQ(viewport[3], size.viewportHeight);
        expectPerspective(size.width, size.viewportHeight);
    }
}

TEST_F(RenderWindow, SizeMessageResizesAndAZeroHeightCountsAsOne) {
    EXPECT_EQ(send(WM_SIZE, 0, LParam(makeLong(320, 0))), 0);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 1);
    expectPerspective(320, 1);
}

TEST_F(RenderWindow, ActivateFollowsTheMinimisedStateAlone) {
    struct Case {
        WParam state, minimised;
        bool active;
    };
    const Case cases[] = {
        {WA_INACTIVE, 1, false}, {WA_ACTIVE, 0, true},  {WA_ACTIVE, 1, false},
        {WA_INACTIVE, 0, true},  {2 /* click-active */, 0x7FFF, false}, {2, 0, true},
    };
    for (const Case& c : cases) {
        windowActive = !c.active;
        EXPECT_EQ(send(WM_ACTIVATE, makeLong(std::uint32_t(c.state), std::uint32_t(c.minimised))), 0);
        EXPECT_EQ(windowActive, c.active) << "state " << c.state << " minimised " << c.minimised;
    }
}

TEST_F(RenderWindow, CloseOnlyPostsQuitWithZero) {
    EXPECT_EQ(send(WM_CLOSE, 0), 0);
    EXPECT_EQ(windows.log, Log{"postQuitMessage(0)"});
    ASSERT_EQ(windows.queue.size(), 1u);
    EXPECT_EQ(windows.queue.front().message, WM_QUIT);
    EXPECT_EQ(windows.queue.front().wParam, 0u);
}

TEST_F(RenderWindow, KeysFollowDownRepeatAndUp) {
    EXPECT_EQ(send(WM_KEYDOWN, VK_ESCAPE, 1), 0);
    EXPECT_TRUE(keyDown[VK_ESCAPE]);
    EXPECT_EQ(send(WM_KEYDOWN, VK_ESCAPE, 1 | KEY_REPEAT_BIT), 0);  // auto-repeat
    EXPECT_TRUE(keyDown[VK_ESCAPE]);
    EXPECT_EQ(std::count(std::begin(keyDown), std::end(keyDown), true), 1);
    send(WM_KEYDOWN, 'A');
    EXPECT_EQ(send(WM_KEYUP, VK_ESCAPE), 0);
    EXPECT_FALSE(keyDown[VK_ESCAPE]);
    EXPECT_TRUE(keyDown['A']);
    send(WM_KEYDOWN, 0x1234);  // no such key: ignored, nothing outside the table is written
    EXPECT_EQ(std::count(std::begin(keyDown), std::end(keyDown), true), 1);
    EXPECT_TRUE(windows.log.empty());
}

TEST_F(RenderWindow, ScreenSaverAndMonitorPowerAreRefusedOtherCommandsPassOn) {
    EXPECT_EQ(send(WM_SYSCOMMAND, SC_SCREENSAVE), 0);
    EXPECT_EQ(send(WM_SYSCOMMAND, SC_MONITORPOWER), 0);
    EXPECT_TRUE(windows.log.empty());
    EXPECT_EQ(send(WM_SYSCOMMAND, SC_CLOSE), 99);
    EXPECT_EQ(send(0x0400, 5), 99);  // a message the window does not handle
    EXPECT_EQ(windows.log, (Log{"defaultWindowProcedure(274,61536)", "defaultWindowProcedure(1024,5)"}));
}

TEST_F(RenderWindow, OpensAFramelessClientAreaAtTheTopLeftWithAGlContext) {
    ASSERT_TRUE(openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32));
    EXPECT_EQ(windows.log, (Log{"registerClass", "createWindow", "getDeviceContext", "choosePixelFormat",
                                "setPixelFormat", "createContext", "makeCurrent", "setSwapInterval(-1)", "showWindow"}));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(windows.title, "Morvenhal tIK - 2004");
    EXPECT_EQ(windows.windowX, 0);
    EXPECT_EQ(windows.windowY, 0);
    EXPECT_EQ(windows.clientWidth, 640);
    EXPECT_EQ(windows.clientHeight, 480);
    EXPECT_EQ(windows.pixelFormat.flags, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER);
    EXPECT_EQ(windows.pixelFormat.pixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(windows.pixelFormat.colorBits, 32);
    EXPECT_EQ(windows.pixelFormat.depthBits, 16);
    EXPECT_EQ(windows.pixelFormat.stencilBits, 0);
    EXPECT_EQ(deviceContext, WindowSystemDouble::dc);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);

    windows.log.clear();
    closeRenderWindow();
    EXPECT_EQ(windows.log, (Log{"makeCurrent(none)", "deleteContext", "releaseDeviceContext", "destroyWindow",
                                "unregisterClass"}));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(deviceContext, 0u);
}

TEST_F(RenderWindow, EachFailingCreationStepShowsItsBoxAfterTheTeardown) {
    struct Case {
        const char* step;
        const char* text;
        Log log;
    };
    const Log created{"registerClass", "createWindow", "getDeviceContext", "choosePixelFormat", "setPixelFormat",
                      "createContext", "makeCurrent"};
    auto upTo = [&](std::size_t count, Log teardown, const char* text) {
        Log log(created.begin(), created.begin() + count);
        log.insert(log.end(), teardown.begin(), teardown.end());
        log.push_back(std::string("box: ") + text);
        return log;
    };
    const Log closeWindow{"releaseDeviceContext", "destroyWindow", "unregisterClass"};
    const Log closeContext{"makeCurrent(none)", "deleteContext", "releaseDeviceContext", "destroyWindow",
                           "unregisterClass"};
    const Case cases[] = {
        {"registerClass", "Failed To Register The Window Class.", upTo(1, {}, "Failed To Register The Window Class.")},
        {"createWindow", "Window Creation Error.", upTo(2, {"unregisterClass"}, "Window Creation Error.")},
        {"getDeviceContext", "Can't Create A GL Device Context.",
         upTo(3, {"destroyWindow", "unregisterClass"}, "Can't Create A GL Device Context.")},
        {"choosePixelFormat", "Can't Find A Suitable PixelFormat.",
         upTo(4, closeWindow, "Can't Find A Suitable PixelFormat.")},
        {"setPixelFormat", "Can't Set The PixelFormat.", upTo(5, closeWindow, "Can't Set The PixelFormat.")},
        {"createContext", "Can't Create A GL Rendering Context.",
         upTo(6, closeWindow, "Can't Create A GL Rendering Context.")},
        {"makeCurrent", "Can't Activate The GL Rendering Context.",
         upTo(7, closeContext, "Can't Activate The GL Rendering Context.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        windows.log.clear();
        boxes.boxes.clear();
        windows.refused = {c.step};
        EXPECT_FALSE(openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32));
        EXPECT_EQ(windows.log, c.log);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, c.text);
        EXPECT_EQ(boxes.boxes[0].caption, "ERROR");
        EXPECT_EQ(boxes.boxes[0].icon, BoxIcon::Exclamation);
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
        {{"makeCurrent(none)", "deleteContext", "releaseDeviceContext", "destroyWindow", "unregisterClass"},
         {"Release Of DC And RC Failed.", "Release Rendering Context Failed.", "Release Device Context Failed.",
          "Could Not Release hWnd.", "Could Not Unregister Class."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.back());
        windows.refused.clear();
        ASSERT_TRUE(openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32));
        windows.log.clear();
        boxes.boxes.clear();
        windows.refused = c.refused;
        closeRenderWindow();
        std::vector<std::string> steps;
        std::copy_if(windows.log.begin(), windows.log.end(), std::back_inserter(steps),
                     [](const std::string& entry) { return entry.rfind("box: ", 0) != 0; });
        EXPECT_EQ(steps, (Log{"makeCurrent(none)", "deleteContext", "releaseDeviceContext", "destroyWindow",
                              "unregisterClass"}));
        std::vector<std::string> texts;
        for (const auto& box : boxes.boxes) {
            texts.push_back(box.text);
            EXPECT_EQ(box.caption, "SHUTDOWN ERROR");
            EXPECT_EQ(box.icon, BoxIcon::Information);
        }
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(RenderWindow, ASecondTeardownFindsNothingButTheClass) {
    ASSERT_TRUE(openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32));
    closeRenderWindow();
    windows.log.clear();
    closeRenderWindow();
    EXPECT_EQ(windows.log, Log{"unregisterClass"});
}

}  // namespace

namespace {

struct FullScreenCase {
    const char* shape;
    int width, height;
    GLint viewport[4];
};

TEST_F(RenderWindow, FullScreenKeepsTheSceneAtFourByThreeInTheMiddle) {
    const FullScreenCase cases[] = {
        {"16:9", 1280, 720, {160, 0, 960, 720}},
        {"16:10", 1920, 1200, {160, 0, 1600, 1200}},
        {"5:4", 1280, 1024, {0, 32, 1280, 960}},
        {"4:3", 1024, 768, {0, 0, 1024, 768}},
    };
    for (const FullScreenCase& c : cases) {
        SCOPED_TRACE(c.shape);
        windows.log.clear();
        windows.desktopWidth = c.width;
        windows.desktopHeight = c.height;
        ASSERT_TRUE(openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32, true));
        EXPECT_EQ(windows.log[1], "createFullScreenWindow");
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), std::vector<GLint>(c.viewport, c.viewport + 4));
        expectPerspective(4, 3);
        closeRenderWindow();
    }
}

TEST_F(RenderWindow, FullScreenASizeMessageKeepsTheBars) {
    ASSERT_TRUE(openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32, true));
    send(WM_SIZE, 0, LParam(makeLong(1920, 1080)));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{240, 0, 1440, 1080}));
    expectPerspective(4, 3);
    closeRenderWindow();
    // The window that follows is a plain one again: its viewport fills it.
    ASSERT_TRUE(openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32));
    send(WM_SIZE, 0, LParam(makeLong(300, 600)));
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 300, 600}));
}

}  // namespace
