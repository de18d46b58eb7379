// SDL's default audio output at one PCM format, for the SDL sound device. The callback runs on
// SDL's audio thread while the output is open and not paused; every entry here is main-thread only.
#pragma once

#include "platform/sound_output/sound_device.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace platform {

class SdlAudioOutput {
public:
    using Callback = void (*)(void* userdata, std::uint8_t* out, int length);

    // Opens the output at format, paused, with SDL taking framesPerCallback frames per call,
    // through the first of the drivers SDL_AUDIODRIVER names (or, unnamed, of SDL's own list)
    // that starts; false when it does not open or none starts, and failure() names each driver
    // tried and why it failed. An open output is closed first.
    bool open(const WaveFormat& format, std::uint16_t framesPerCallback, Callback callback, void* userdata);
    bool isOpen() const { return device != 0; }
    const WaveFormat& format() const { return openFormat; }
    std::uint8_t silence() const { return silentByte; }  // the format's silent byte
    void pause(bool paused);
    // The drivers tried and why each failed, after an open that failed.
    const std::string& failure() const { return failureText; }

    // SDL has given the open output up: its sound server went away.
    bool lost() const;
    // Bytes the callback has handed SDL so far, over every output opened here.
    std::uint64_t bytesTaken() const { return taken.load(); }
    // Closes a lost output and ends its driver, keeping its format, callback and driver's name
    // for reopen.
    void letGo();
    // After letGo: the driver started again (SDL never reconnects a driver that lost its
    // server) and the output opened as before, unpaused; false when no server answers yet, or
    // one answers that the driver cannot take (a PulseAudio server without a sink).
    bool reopen();

    // Joins SDL's audio thread: the callback is not running when this returns.
    void close();
    // As close when SDL's audio thread gets round to the callback within bound; otherwise it is
    // held in a stalled sound server, which a close would wait for, and the output stays open.
    // Whether it closed.
    bool closeWithin(std::chrono::milliseconds bound);
    // close, and SDL's audio subsystem ends.
    void end();

private:
    static void run(void* self, std::uint8_t* out, int length);
    static void nameTheStream();
    bool openDevice();

    std::uint32_t device = 0;  // SDL_AudioDeviceID
    bool subsystem = false;    // SDL's audio subsystem started here
    std::string driver;        // the SDL audio driver the output was opened with
    WaveFormat openFormat{};
    std::uint16_t frames = 0;
    Callback callback = nullptr;
    void* userdata = nullptr;
    std::uint8_t silentByte = 0;
    std::string failureText;
    std::atomic<std::uint64_t> taken{0};  // counted on SDL's audio thread
};

}  // namespace platform
