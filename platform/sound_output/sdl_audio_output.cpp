#include "platform/sound_output/sdl_audio_output.h"

#include "platform/build_choices.h"

#include <SDL.h>

namespace platform {

bool SdlAudioOutput::open(const WaveFormat& format, std::uint16_t framesPerCallback, Callback callback,
                          void* userdata) {
    close();
    quietSoundLibraries();
    if (!subsystem && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem = true;
    SDL_AudioSpec wanted{};
    wanted.freq = int(format.samplesPerSec);
    wanted.format = format.bitsPerSample == 16 ? AUDIO_S16SYS : AUDIO_U8;
    wanted.channels = Uint8(format.channels);
    wanted.samples = framesPerCallback;
    wanted.callback = callback;
    wanted.userdata = userdata;
    // No change allowed: SDL converts to whatever the hardware runs at.
    SDL_AudioSpec opened{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &opened, 0);
    if (device == 0) {
        end();
        return false;
    }
    openFormat = format;
    silentByte = opened.silence;
    return true;
}

void SdlAudioOutput::pause(bool paused) {
    if (device) SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

void SdlAudioOutput::close() {
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    openFormat = {};
}

void SdlAudioOutput::end() {
    close();
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem = false;
}

}  // namespace platform
