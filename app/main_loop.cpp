// Start-up, the main loop and shutdown, in their fixed order.
#include "app/main_loop.h"

#include "app/intro_clock.h"
#include "app/render_window.h"
#include "platform/process/clock.h"
#include "platform/process/stop_signals.h"
#include "scene/layer_warm_up.h"
#include "sound/fade_out.h"
#include "sound/intro_sound.h"
#include "sound/module_loading.h"
#include "sound/song_schedule.h"
#include "sound/sound_setup.h"

#include <mikmod.h>

#include <cstdio>

using namespace platform;

namespace {

WindowKind windowKind(const IntroSettings& settings) {
    if (settings.fullscreen) return WindowKind::FullScreen;
    return settings.sizeGiven ? WindowKind::Sized : WindowKind::Default;
}

}  // namespace

int runIntro(const IntroSettings& settings, const FrameDrawer& drawFrame) {
    bool leave = false;
    IntroClock introClock(platform::clock().tickCount());
    const WindowOpening opening =
        openRenderWindow("Morvenhal tIK - 2004", settings.width, settings.height, 32, windowKind(settings));
    if (!opening) {
        if (opening.refusal.empty()) return 0;  // its boxes said why
        std::fprintf(stderr, "morvenhal: %s\nTry 'morvenhal --help'.\n", opening.refusal.c_str());
        return 2;
    }
    MODULE* introModule = nullptr;
    if (!settings.mute) {
        if (!Sound_Setup(introSound::mixFreq, introSound::stereo, introSound::bits16, introSound::interpolate,
                         introSound::musicVoices, introSound::sfxVoices, introSound::bufferFragments)) {
            // The window is left to the end of the process.
            std::fprintf(stderr, "Could not initialize sound, reason: %s\n", MikMod_strerror(Sound_GetError()));
            Sound_ReportOutputFailure();
            std::fputs("morvenhal: --mute plays the intro without sound\n", stderr);
            return 1;
        }
    }

    // Draws the frame at the intro time and shows it, faded over the first pass's last second
    // with --once.
    const auto showFrame = [&](std::uint32_t time) {
        drawFrame(time);
        if (settings.once) darkenFrame(float(introSound::fadeOutLevel(time)));
        swapRenderWindow();
    };
    // The first frame goes up as soon as the scene is ready, compiling its own GL states as it
    // is drawn; the states it did not use are drawn once before the music starts, so that no
    // frame of the running intro waits for the GL to compile.
    const std::uint32_t firstTime = introClock.advance(platform::clock().tickCount());
    showFrame(firstTime);
    warmUpLayerStates(firstTime);
    SongSchedule song;
    if (!settings.mute) {
        // Without the module the intro runs silent.
        introModule = Sound_StartIntroModule();
        song.start(introClock.elapsed(platform::clock().tickCount()));
        // The sound fades with the picture, sample by sample as a recording's does.
        if (settings.once) song.fadeOutAt(introSound::firstPassEnd);
    }

    WindowSystem& windows = windowSystem();
    Message message{};
    watchStopRequests(true);  // a stop signal now becomes a close request
    for (;;) {
        // The only thing that feeds the sound buffer, kept to the intro clock's own time: the
        // frames shown, smoothed, follow it a frame behind.
        if (!settings.mute) song.update(introClock.elapsed(platform::clock().tickCount()));
        platform::clock().sleep(1);
        if (windows.peekMessage(message)) {
            if (message.message == WM_QUIT) break;
            windows.dispatchMessage(message);
            continue;  // a pass that handles a message draws nothing
        }
        // A tap whose release came in the same pump pass shows only as a press; taken here
        // at every pass, it counts once, and not at all while the window is minimised.
        const bool escapePressed = takeKeyPress(VK_ESCAPE);
        if (windowActive && (escapePressed || keyDown[VK_ESCAPE])) {
            leave = true;
            break;
        }
        // The clock, and with it the song and the end of --once, go on while the window is
        // minimised; only the drawing waits.
        const std::uint32_t time = introClock.advance(platform::clock().tickCount());
        if (settings.once && time >= introSound::firstPassEnd) {
            leave = true;  // the song's first pass is over
            break;
        }
        if (windowActive) showFrame(time);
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
