/*
 * Runs one SDL audio device and counts the bytes its callback supplies. open starts the audio
 * subsystem once, stores the format and callback, and hands them to openDevice, which reopen uses
 * again after letGo. SDL's audio thread enters through run and shares the atomic byte count with
 * the main thread; closeWithin watches that count to learn whether the thread still moves.
 */
#include "platform/sound_output/sdl_audio_output.h"

#include "platform/build_choices.h"

#include <SDL.h>

#include <thread>

namespace platform {
namespace {

std::string failedThrough(const std::string& drivers) {
    return "Sound output through SDL's " + drivers + " failed: " + SDL_GetError();
}

// The driver SDL was told to take, or all of those it tries by itself.
std::string driversTried() {
    const char* named = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    // An unset hint and an empty one both give the general wording.
    return named && *named ? std::string(named) + " driver" : std::string("audio drivers");
}

}  // namespace

void SdlAudioOutput::run(void* self, std::uint8_t* out, int length) {
    auto& output = *static_cast<SdlAudioOutput*>(self);
    output.callback(output.userdata, out, length);
    // Counted after the callback returns, so a changed count means that a whole call has finished.
    output.taken.fetch_add(std::uint64_t(length));
}

bool SdlAudioOutput::open(const WaveFormat& format, std::uint16_t framesPerCallback, Callback callback,
                          void* userdata) {
    // Joins the audio thread before the callback and userdata it reads are replaced.
    close();
    quietSoundLibraries();
    failureText.clear();
    if (!subsystem && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failureText = failedThrough(driversTried());
        return false;
    }
    subsystem = true;
    if (const char* current = SDL_GetCurrentAudioDriver()) driver = current;
    openFormat = format;
    frames = framesPerCallback;
    this->callback = callback;
    this->userdata = userdata;
    if (!openDevice()) {
        // The message is built before end(), whose SDL calls could replace the error text.
        failureText = failedThrough(driver + " driver");
        end();
        return false;
    }
    return true;
}

bool SdlAudioOutput::openDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = int(openFormat.samplesPerSec);
    wanted.format = openFormat.bitsPerSample == 16 ? AUDIO_S16SYS : AUDIO_U8;
    wanted.channels = Uint8(openFormat.channels);
    wanted.samples = frames;
    wanted.callback = run;
    wanted.userdata = this;
    // No change allowed: SDL converts to whatever the hardware runs at.
    SDL_AudioSpec opened{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &opened, 0);
    if (device == 0) return false;
    silentByte = opened.silence;
    return true;
}

void SdlAudioOutput::pause(bool paused) {
    if (device) SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

bool SdlAudioOutput::lost() const { return device && SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED; }

void SdlAudioOutput::letGo() {
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
}

bool SdlAudioOutput::reopen() {
    // openDevice reuses the stored format, frames and callback. A failure leaves device at 0, so a
    // later call can try again.
    if (SDL_AudioInit(driver.c_str()) != 0 || !openDevice()) return false;
    pause(false);
    return true;
}

void SdlAudioOutput::close() {
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    // Unlike letGo, this forgets the format, so reopen cannot follow.
    openFormat = {};
}

bool SdlAudioOutput::closeWithin(std::chrono::milliseconds bound) {
    if (!device) return true;
    // A paused output is not called back at all.
    pause(false);
    // With 1024 frames of 4 bytes, one callback moves the count from 8192 to 12288 and ends the
    // wait. On a timeout the output is left unpaused.
    const std::uint64_t before = taken.load();
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (taken.load() == before) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    close();
    return true;
}

void SdlAudioOutput::end() {
    close();
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem = false;
}

}  // namespace platform
