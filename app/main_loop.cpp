// Start-up, the main loop and shutdown, in their fixed order.
#include "app/main_loop.h"

#include "app/intro_clock.h"
#include "app/render_window.h"
#include "platform/clock.h"

#include <GL/gl.h>

using namespace platform;

namespace {

void drawFrame() {
    advanceIntroClock();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    windowSystem().swapBuffers(deviceContext);
}

}  // namespace

int runIntro() {
    bool leave = false;
    startIntroClock();
    if (!openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32)) return 0;  // its boxes said why

    WindowSystem& windows = windowSystem();
    Message message{};
    for (;;) {
        clock().sleep(1);
        if (windows.peekMessage(message)) {
            if (message.message == WM_QUIT) break;
            windows.dispatchMessage(message);
            continue;  // a pass that handles a message draws nothing
        }
        if (windowActive) {
            if (keyDown[VK_ESCAPE]) {
                leave = true;
            } else {
                drawFrame();
            }
        }
        if (leave) break;
    }

    closeRenderWindow();
    return leave ? 0 : int(message.wParam);
}
