// SDL's default audio output at one PCM format, for the SDL sound device. The callback runs on
// SDL's audio thread while the output is open and not paused; every entry here is main-thread only.
#pragma once

#include "platform/sound_output/sound_device.h"

#include <cstdint>

namespace platform {

class SdlAudioOutput {
public:
    using Callback = void (*)(void* userdata, std::uint8_t* out, int length);

    // Opens the output at format, paused, with SDL taking framesPerCallback frames per call;
    // false when SDL cannot. An open output is closed first.
    bool open(const WaveFormat& format, std::uint16_t framesPerCallback, Callback callback, void* userdata);
    bool isOpen() const { return device != 0; }
    const WaveFormat& format() const { return openFormat; }
    std::uint8_t silence() const { return silentByte; }  // the format's silent byte
    void pause(bool paused);
    // Joins SDL's audio thread: the callback is not running when this returns.
    void close();
    // close, and SDL's audio subsystem ends.
    void end();

private:
    std::uint32_t device = 0;  // SDL_AudioDeviceID
    bool subsystem = false;    // SDL's audio subsystem started here
    WaveFormat openFormat{};
    std::uint8_t silentByte = 0;
};

}  // namespace platform
