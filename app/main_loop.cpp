// Start-up, the main loop and shutdown, in their fixed order.
#include "app/main_loop.h"

#include "app/intro_clock.h"
#include "app/render_window.h"
#include "platform/process/clock.h"
#include "platform/process/stop_signals.h"
#include "sound/intro_sound.h"
#include "sound/module_loading.h"
#include "sound/sound_setup.h"

#include <mikmod.h>

#include <cstdio>

using namespace platform;

int runIntro(const IntroSettings& settings, const FrameDrawer& drawFrame) {
    bool leave = false;
    IntroClock introClock(clock().tickCount());
    if (!openRenderWindow("Morvenhal tIK - 2004", 640, 480, 32, settings.fullscreen)) return 0;  // its boxes said why
    if (!Sound_Setup(introSound::mixFreq, introSound::stereo, introSound::bits16, introSound::interpolate,
                     introSound::musicVoices, introSound::sfxVoices, introSound::bufferFragments)) {
        // The window is left to the end of the process.
        std::fprintf(stderr, "Could not initialize sound, reason: %s\n", MikMod_strerror(Sound_GetError()));
        Sound_ReportOutputFailure();
        return 1;
    }
    // Without the module the intro runs silent.
    MODULE* introModule = Sound_StartIntroModule();

    WindowSystem& windows = windowSystem();
    Message message{};
    watchStopRequests(true);  // a stop signal now becomes a close request
    for (;;) {
        MikMod_Update();  // the only thing that feeds the sound buffer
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
                drawFrame(introClock.advance(clock().tickCount()));
                swapRenderWindow();
            }
        }
        if (leave) break;
    }
    watchStopRequests(false);

    // The driver holds the window, so the music ends first.
    if (introModule) {
        Player_Stop();
        Player_Free(introModule);
        Sound_Shutdown();
    }
    closeRenderWindow();
    return leave ? 0 : int(message.wParam);
}
