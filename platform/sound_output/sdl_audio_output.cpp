#include "platform/sound_output/sdl_audio_output.h"

#include "platform/build_choices.h"
#include "platform/sound_output/pulse_server_check.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

namespace platform {
namespace {

// What SDL tries by itself: its drivers in its own order, but for those it takes only by name.
bool takenOnlyByName(const std::string& driver) { return driver == "disk" || driver == "dummy"; }

// The drivers SDL_AUDIODRIVER names, in its order, or else all SDL would try by itself.
std::vector<std::string> driversToTry() {
    std::vector<std::string> drivers;
    if (const char* named = SDL_GetHint(SDL_HINT_AUDIODRIVER); named && *named) {
        std::string list = named;
        for (std::size_t from = 0; from <= list.size();) {
            const std::size_t comma = std::min(list.find(',', from), list.size());
            if (comma > from) drivers.push_back(list.substr(from, comma - from));
            from = comma + 1;
        }
        return drivers;
    }
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
        if (!takenOnlyByName(SDL_GetAudioDriver(i))) drivers.push_back(SDL_GetAudioDriver(i));
    return drivers;
}

// Why the driver cannot be started now, before SDL is let near it; empty when it may be.
std::string driverProblem(const std::string& driver) {
    return driver == "pulseaudio" || driver == "pulse" ? pulseServerProblem() : std::string();
}

// The one line a failed open leaves: each driver tried, with why it failed.
std::string failureLine(const std::vector<std::string>& drivers, const std::vector<std::string>& reasons) {
    if (drivers.size() == 1) return "Sound output through SDL's " + drivers[0] + " driver failed: " + reasons[0];
    std::string line = "Sound output failed through SDL's audio drivers:";
    for (std::size_t i = 0; i < drivers.size(); ++i) line += (i ? "; " : " ") + drivers[i] + ": " + reasons[i];
    return drivers.empty() ? line + " there are none" : line;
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
    close();
    quietSoundLibraries();
    failureText.clear();
    openFormat = format;
    frames = framesPerCallback;
    this->callback = callback;
    this->userdata = userdata;
    if (subsystem) {
        if (openDevice()) return true;
        failureText = failureLine({driver}, {SDL_GetError()});
        end();
        return false;
    }
    nameTheStream();
    // As SDL chooses, up to the first driver that starts, but each by name: so that every one
    // tried can be named with its reason, and the pulseaudio one is asked about first.
    std::vector<std::string> tried, reasons;
    for (const std::string& name : driversToTry()) {
        tried.push_back(name);
        reasons.push_back(driverProblem(name));
        if (!reasons.back().empty()) continue;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name.c_str(), SDL_HINT_OVERRIDE);
        SDL_ClearError();
        const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        reasons.back() = SDL_GetError();
        if (!started) continue;
        subsystem = true;
        driver = name;
        if (openDevice()) return true;
        reasons.back() = SDL_GetError();
        end();
        break;
    }
    failureText = failureLine(tried, reasons);
    return false;
}

// Sound mixers name a stream after the program and show its icon: SDL's hints give the names,
// and PulseAudio's client library takes further properties (the icon) from PULSE_PROP.
void SdlAudioOutput::nameTheStream() {
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, MORVENHAL_TITLE);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, MORVENHAL_TITLE);
    SDL_setenv("PULSE_PROP", "application.icon_name=" MORVENHAL_APP_ID, 0);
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

// The driver ends too: SDL's PulseAudio back end has a thread of its own that reads the server's
// default sink name whenever a sink changes, and a server left without a sink has none.
void SdlAudioOutput::letGo() {
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    SDL_AudioQuit();
}

bool SdlAudioOutput::reopen() {
    if (!driverProblem(driver).empty() || SDL_AudioInit(driver.c_str()) != 0 || !openDevice()) return false;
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
