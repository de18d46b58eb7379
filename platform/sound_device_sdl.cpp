// The sound device on SDL2: the primary buffer's format opens SDL's default output, and SDL's
// audio callback plays the one stream buffer, a looping byte ring, from its play cursor.
//
// Threads: every SoundDevice entry runs on the program's main thread; playRing runs on SDL's
// audio thread. They share only the stream ring (its bytes, play cursor and playing flag), and
// only under ringMutex: the callback holds it while it copies, and lock() holds it until
// unlock(), so the mixer writes straight into the ring while the callback waits.
#include "platform/sound_device.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace platform {
namespace {

constexpr SoundDeviceHandle theDevice = 1;
constexpr SoundBufferHandle thePrimaryBuffer = 1;
constexpr SoundBufferHandle theStreamBuffer = 2;
// Frames SDL takes per callback: small, so the play cursor moves in small steps (512 = 11.6 ms
// at 44,100 Hz).
constexpr Uint16 deviceBufferFrames = 512;

// ALSA writes its own complaints to stderr when SDL probes it without a sound card, and SDL's
// audio drivers log their own notes (the disk driver names its file); the program's only words
// about sound are its own.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void silenceLibraries() {
    snd_lib_error_set_handler(ignoreAlsaError);
    SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
}

bool sameFormat(const WaveFormat& a, const WaveFormat& b) {
    return a.formatTag == b.formatTag && a.channels == b.channels && a.samplesPerSec == b.samplesPerSec &&
           a.bitsPerSample == b.bitsPerSample && a.blockAlign == b.blockAlign;
}

SDL_AudioSpec specFor(const WaveFormat& format) {
    SDL_AudioSpec spec{};
    spec.freq = int(format.samplesPerSec);
    spec.format = format.bitsPerSample == 16 ? AUDIO_S16SYS : AUDIO_U8;
    spec.channels = Uint8(format.channels);
    spec.samples = deviceBufferFrames;
    return spec;
}

class SdlSoundDevice final : public SoundDevice {
public:
    SoundDeviceHandle createDevice() override {
        if (open) return 0;  // one device at a time
        silenceLibraries();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
        SDL_AudioSpec probe = specFor({WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0});
        probe.callback = nullptr;  // a queue device that is never unpaused: nothing is played
        const SDL_AudioDeviceID probed = SDL_OpenAudioDevice(nullptr, 0, &probe, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
        if (probed == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return 0;
        }
        SDL_CloseAudioDevice(probed);
        open = true;
        return theDevice;
    }

    bool setCooperativeLevel(SoundDeviceHandle device, WindowHandle, std::uint32_t level) override {
        return device == theDevice && open && level == DSSCL_PRIORITY;
    }

    SoundBufferHandle createBuffer(SoundDeviceHandle device, const BufferDescription& description) override {
        if (device != theDevice || !open) return 0;
        if (description.flags & DSBCAPS_PRIMARYBUFFER) {
            if (primary || description.bufferBytes != 0 || description.format) return 0;
            primary = true;
            return thePrimaryBuffer;
        }
        // The ring is played as it is: its format must be the one the output was opened at.
        if (ring || !output || !description.format || !sameFormat(*description.format, outputFormat) ||
            description.bufferBytes == 0 || description.bufferBytes % outputFormat.blockAlign != 0)
            return 0;
        auto made = std::make_unique<Ring>();
        made->bytes = std::make_unique<std::uint8_t[]>(description.bufferBytes);
        made->size = description.bufferBytes;
        const std::lock_guard<std::mutex> guard(ringMutex);
        ring = std::move(made);
        return theStreamBuffer;
    }

    bool setFormat(SoundBufferHandle buffer, const WaveFormat& format) override {
        if (buffer != thePrimaryBuffer || !primary) return false;
        if (format.formatTag != WAVE_FORMAT_PCM || (format.bitsPerSample != 8 && format.bitsPerSample != 16) ||
            (format.channels != 1 && format.channels != 2))
            return false;
        closeOutput();
        SDL_AudioSpec wanted = specFor(format);
        wanted.callback = playRing;
        wanted.userdata = this;
        // No change allowed: SDL converts to whatever the hardware runs at.
        SDL_AudioSpec opened{};
        output = SDL_OpenAudioDevice(nullptr, 0, &wanted, &opened, 0);
        if (output == 0) return false;
        outputFormat = format;
        const std::lock_guard<std::mutex> guard(ringMutex);
        silence = opened.silence;
        return true;
    }

    bool play(SoundBufferHandle buffer, std::uint32_t flags) override {
        if (!(flags & DSBPLAY_LOOPING)) return false;  // only looping play is offered
        if (buffer == thePrimaryBuffer && output) {
            SDL_PauseAudioDevice(output, 0);
            return true;
        }
        return setPlaying(buffer, true);
    }

    bool stop(SoundBufferHandle buffer) override {
        if (buffer == thePrimaryBuffer && output) {
            SDL_PauseAudioDevice(output, 1);
            return true;
        }
        return setPlaying(buffer, false);
    }

    bool getCurrentPosition(SoundBufferHandle buffer, std::uint32_t& playCursor,
                            std::uint32_t& writeCursor) override {
        if (buffer != theStreamBuffer || !ring) return false;
        const std::lock_guard<std::mutex> guard(ringMutex);
        playCursor = ring->playCursor;
        // SDL has already taken every byte before the play cursor, so writing may start there.
        writeCursor = ring->playCursor;
        return true;
    }

    bool lock(SoundBufferHandle buffer, std::uint32_t offset, std::uint32_t bytes, void*& memory,
              std::uint32_t& lockedBytes) override {
        if (buffer != theStreamBuffer || !ring || locked || offset >= ring->size || bytes > ring->size - offset)
            return false;
        ringMutex.lock();  // held until unlock(): the callback waits meanwhile
        locked = true;
        memory = ring->bytes.get() + offset;
        lockedBytes = bytes;
        return true;
    }

    bool unlock(SoundBufferHandle buffer, void*, std::uint32_t) override {
        if (buffer != theStreamBuffer || !locked) return false;
        locked = false;
        ringMutex.unlock();
        return true;
    }

    bool setCurrentPosition(SoundBufferHandle buffer, std::uint32_t playCursor) override {
        if (buffer != theStreamBuffer || !ring || playCursor >= ring->size) return false;
        const std::lock_guard<std::mutex> guard(ringMutex);
        ring->playCursor = playCursor;
        return true;
    }

    void release(SoundDeviceHandle device) override {
        if (device != theDevice || !open) return;
        if (locked) unlock(theStreamBuffer, nullptr, 0);
        closeOutput();  // the callback is not running after this
        ring.reset();
        primary = false;
        open = false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    struct Ring {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::uint32_t size = 0;        // bytes
        std::uint32_t playCursor = 0;  // byte offset SDL takes next
        bool playing = false;
    };

    // SDL's audio thread: hands SDL the ring from the play cursor on, wrapping at its end, or
    // silence while the stream buffer is stopped.
    static void SDLCALL playRing(void* self, Uint8* out, int length) {
        auto& device = *static_cast<SdlSoundDevice*>(self);
        const std::lock_guard<std::mutex> guard(device.ringMutex);
        Ring* ring = device.ring.get();
        if (!ring || !ring->playing) {
            std::memset(out, device.silence, std::size_t(length));
            return;
        }
        auto left = std::uint32_t(length);
        while (left > 0) {
            const std::uint32_t piece = std::min(left, ring->size - ring->playCursor);
            std::memcpy(out, ring->bytes.get() + ring->playCursor, piece);
            out += piece;
            left -= piece;
            ring->playCursor = (ring->playCursor + piece) % ring->size;
        }
    }

    bool setPlaying(SoundBufferHandle buffer, bool playing) {
        if (buffer != theStreamBuffer || !ring) return false;
        const std::lock_guard<std::mutex> guard(ringMutex);
        ring->playing = playing;
        return true;
    }

    void closeOutput() {
        if (output) SDL_CloseAudioDevice(output);
        output = 0;
    }

    // Main thread only.
    bool open = false;
    bool primary = false;
    bool locked = false;
    SDL_AudioDeviceID output = 0;
    WaveFormat outputFormat{};

    std::mutex ringMutex;
    std::uint8_t silence = 0;    // the output format's silent byte
    std::unique_ptr<Ring> ring;  // replaced under ringMutex; the callback reads it under ringMutex
};

SdlSoundDevice sdlSoundDevice;
SoundDevice* installed = &sdlSoundDevice;

}  // namespace

SoundDevice& soundDevice() { return *installed; }
void installSoundDevice(SoundDevice* device) { installed = device ? device : &sdlSoundDevice; }

}  // namespace platform
