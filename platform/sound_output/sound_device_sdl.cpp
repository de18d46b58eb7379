// The sound device on SDL2: the first device opens SDL's default output, once per run, and SDL's
// audio callback plays the one stream buffer, a SoundRing, from its play cursor.
//
// Threads: every SoundDevice entry runs on the program's main thread; playRing runs on SDL's
// audio thread. They share only the stream ring (its bytes, cursor, fresh count and playing
// flag), and only under ringMutex: the callback holds it while it copies, and lock() holds it
// until unlock(), so the mixer writes straight into the ring while the callback waits.
// haltSoundOutput, from any thread or a signal handler, shares only two lock-free flags with the
// callback (the halt, below).
//
// Lifetime: the device object is never destroyed, and the output is closed (SDL's audio thread
// joined) by an exit handler registered when it opens, so no exit path frees the ring under the
// callback. A thread held in a stalled sound server is not waited for: the output is halted
// instead and the thread ends with the process.
//
// A sound server that goes away takes the output with it. The output is closed and reopened
// about once a second until a server answers again; the ring waits meanwhile.
#include "platform/sound_output/sdl_audio_output.h"
#include "platform/sound_output/sound_device.h"
#include "platform/sound_output/sound_ring.h"
#include "platform/window/window.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace platform {
namespace {

constexpr SoundDeviceHandle theDevice = 1;
constexpr SoundBufferHandle thePrimaryBuffer = 1;
constexpr SoundBufferHandle theStreamBuffer = 2;
// Frames SDL takes per callback: small, so the play cursor moves in small steps (1024 = 23.2 ms
// at 44,100 Hz, well inside the driver's 160 ms lead), yet not so small that a sound server asked
// for one such buffer of latency runs dry on a loaded machine (512 is too few for PulseAudio).
constexpr std::uint16_t deviceBufferFrames = 1024;
// The output opens at the intro's format; a primary buffer set to another one reopens it.
constexpr WaveFormat firstFormat = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
// How long the exit waits for SDL's audio thread to come round to the callback: it does every
// 23 ms while its server plays, and never while the server is stalled.
constexpr std::chrono::milliseconds exitWait{300};
// Between two tries to reopen a lost output.
constexpr std::chrono::seconds reopenInterval{1};

bool sameFormat(const WaveFormat& a, const WaveFormat& b) {
    return a.formatTag == b.formatTag && a.channels == b.channels && a.samplesPerSec == b.samplesPerSec &&
           a.bitsPerSample == b.bitsPerSample && a.blockAlign == b.blockAlign;
}

bool playable(const WaveFormat& format) {
    return format.formatTag == WAVE_FORMAT_PCM && (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
           (format.channels == 1 || format.channels == 2);
}

// The halt. The audio callback brackets every read of the ring with beginRingRead and
// endRingRead, holding the ring's lock; beginRingRead is false once the output is halted, and the
// callback then hands out silence.
static_assert(std::atomic<bool>::is_always_lock_free, "haltSoundOutput must stay async-signal-safe");
std::atomic<bool> halted{false};
std::atomic<bool> reading{false};  // the callback is between beginRingRead and endRingRead
thread_local bool onAudioThread = false;

bool beginRingRead() noexcept {
    onAudioThread = true;
    reading.store(true);
    if (!halted.load()) return true;
    reading.store(false);
    return false;
}

void endRingRead() noexcept { reading.store(false); }

void closeOutputAtExit();

class SdlSoundDevice final : public SoundDevice {
public:
    SoundDeviceHandle createDevice() override {
        if (open) return 0;  // one device at a time
        if (!output.isOpen() && !openOutput(firstFormat)) return 0;
        open = true;
        return theDevice;
    }

    bool setCooperativeLevel(SoundDeviceHandle device, CooperativeWindow, std::uint32_t level) override {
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
        if (ring || !formatSet || !description.format || !sameFormat(*description.format, output.format()) ||
            description.bufferBytes == 0 || description.bufferBytes % output.format().blockAlign != 0)
            return 0;
        auto made = std::make_unique<Ring>(description.bufferBytes, output.silence());
        const std::lock_guard<std::mutex> guard(ringMutex);
        ring = std::move(made);
        return theStreamBuffer;
    }

    bool setFormat(SoundBufferHandle buffer, const WaveFormat& format) override {
        if (buffer != thePrimaryBuffer || !primary || !playable(format)) return false;
        if (!sameFormat(format, output.format()) && !openOutput(format)) return false;
        formatSet = true;
        return true;
    }

    bool play(SoundBufferHandle buffer, std::uint32_t flags) override {
        if (!(flags & DSBPLAY_LOOPING)) return false;  // only looping play is offered
        if (buffer == thePrimaryBuffer && primary) {
            output.pause(false);
            return true;
        }
        return setPlaying(buffer, true);
    }

    bool stop(SoundBufferHandle buffer) override {
        if (buffer == thePrimaryBuffer && primary) {
            output.pause(true);
            return true;
        }
        return setPlaying(buffer, false);
    }

    // Says once that the output was lost, tries to reopen it once a second, and says when it
    // has played steadily again for a second. Meanwhile the ring waits where the output left it;
    // the song's schedule (sound/song_schedule.h) skips what was missed.
    void reconnectLostOutput() override {
        if (outputState == OutputState::Playing) {
            if (!output.lost()) return;
            std::fputs("Lost the sound output; trying to reopen it every second\n", stderr);
            loseOutput();
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (outputState == OutputState::Reopened) {
            if (output.lost()) {
                loseOutput();
            } else if (output.bytesTaken() - takenAtReopen >= output.format().avgBytesPerSec) {
                std::fputs("The sound output is back\n", stderr);
                outputState = OutputState::Playing;
            }
            return;
        }
        if (now - lastTry < reopenInterval || !output.reopen()) return;
        takenAtReopen = output.bytesTaken();
        outputState = OutputState::Reopened;
    }

    bool getCurrentPosition(SoundBufferHandle buffer, std::uint32_t& playCursor,
                            std::uint32_t& writeCursor) override {
        if (buffer != theStreamBuffer || !ring) return false;
        const std::lock_guard<std::mutex> guard(ringMutex);
        playCursor = ring->sound.playCursor();
        // SDL has already taken every byte before the play cursor, so writing may start there.
        writeCursor = playCursor;
        return true;
    }

    bool lock(SoundBufferHandle buffer, std::uint32_t offset, std::uint32_t bytes, void*& memory,
              std::uint32_t& lockedBytes) override {
        if (buffer != theStreamBuffer || !ring || locked || offset >= ring->sound.size() ||
            bytes > ring->sound.size() - offset)
            return false;
        ringMutex.lock();  // held until unlock(): the callback waits meanwhile
        locked = true;
        lockedOffset = offset;
        memory = ring->sound.data() + offset;
        lockedBytes = bytes;
        return true;
    }

    bool unlock(SoundBufferHandle buffer, void*, std::uint32_t lockedBytes) override {
        if (buffer != theStreamBuffer || !locked) return false;
        ring->sound.wrote(lockedOffset, lockedBytes);
        locked = false;
        ringMutex.unlock();
        return true;
    }

    bool setCurrentPosition(SoundBufferHandle buffer, std::uint32_t playCursor) override {
        if (buffer != theStreamBuffer || !ring || playCursor >= ring->sound.size()) return false;
        const std::lock_guard<std::mutex> guard(ringMutex);
        ring->sound.moveCursor(playCursor);
        return true;
    }

    std::uint32_t underRuns(SoundBufferHandle buffer) override {
        if (buffer != theStreamBuffer || !ring) return 0;
        const std::lock_guard<std::mutex> guard(ringMutex);
        return ring->sound.underRuns();
    }

    // The output stays open, paused, for the next device.
    void release(SoundDeviceHandle device) override {
        if (device != theDevice || !open) return;
        if (locked) unlock(theStreamBuffer, nullptr, 0);
        output.pause(true);
        {
            const std::lock_guard<std::mutex> guard(ringMutex);
            ring.reset();
        }
        primary = false;
        formatSet = false;
        open = false;
    }

    // Joins SDL's audio thread unless it is held in a stalled server; whether it was joined.
    bool closeOutputBeforeExit() { return output.closeWithin(exitWait); }

    const std::string& outputFailure() const { return output.failure(); }

    // Closes the output and ends SDL's audio subsystem, with no device open.
    void endOutput() {
        if (!open) output.end();
    }

private:
    struct Ring {
        Ring(std::uint32_t bytes, std::uint8_t silence) : sound(bytes, silence) {}
        SoundRing sound;
        bool playing = false;
    };

    // SDL's audio thread: hands SDL the ring's fresh sound from the play cursor on, or silence
    // while the stream buffer is stopped, missing or halted.
    static void playRing(void* self, std::uint8_t* out, int length) {
        auto& device = *static_cast<SdlSoundDevice*>(self);
        const std::lock_guard<std::mutex> guard(device.ringMutex);
        const bool live = beginRingRead();
        Ring* ring = device.ring.get();
        if (live && ring && ring->playing) ring->sound.play(out, std::uint32_t(length));
        else std::memset(out, device.silence, std::size_t(length));
        endRingRead();
    }

    bool openOutput(const WaveFormat& format) {
        if (!output.open(format, deviceBufferFrames, playRing, this)) return false;
        static const bool closesAtExit = std::atexit(closeOutputAtExit) == 0;
        (void)closesAtExit;
        outputState = OutputState::Playing;
        const std::lock_guard<std::mutex> guard(ringMutex);
        silence = output.silence();
        return true;
    }

    void loseOutput() {
        // SDL's audio thread played the ring until it was joined here.
        output.letGo();
        outputState = OutputState::Lost;
        lastTry = std::chrono::steady_clock::now();
    }

    bool setPlaying(SoundBufferHandle buffer, bool playing) {
        if (buffer != theStreamBuffer || !ring) return false;
        const std::lock_guard<std::mutex> guard(ringMutex);
        ring->playing = playing;
        return true;
    }

    // Main thread only.
    bool open = false;
    bool primary = false;
    bool formatSet = false;  // the primary buffer's format was set: stream buffers may be made
    bool locked = false;
    std::uint32_t lockedOffset = 0;
    SdlAudioOutput output;
    enum class OutputState {
        Playing,
        Lost,      // closed; reopened about once a second
        Reopened,  // open again, and not yet a second of sound taken
    };
    OutputState outputState = OutputState::Playing;
    std::chrono::steady_clock::time_point lastTry{};  // the last reopen tried
    std::uint64_t takenAtReopen = 0;                  // the output's bytesTaken then

    std::mutex ringMutex;
    std::uint8_t silence = 0;    // the output's silent byte, for the callback
    std::unique_ptr<Ring> ring;  // replaced under ringMutex; the callback reads it under ringMutex
};

SdlSoundDevice& sdlSoundDevice() {
    static SdlSoundDevice* const device = new SdlSoundDevice;  // never destroyed: see Lifetime
    return *device;
}

// A thread left running is halted: it then reads nothing that the rest of the exit frees.
void closeOutputAtExit() {
    if (!sdlSoundDevice().closeOutputBeforeExit()) haltSoundOutput();
}

SoundDevice* installed = nullptr;

}  // namespace

SoundDevice& soundDevice() { return installed ? *installed : sdlSoundDevice(); }
void installSoundDevice(SoundDevice* device) { installed = device; }

CooperativeWindow activeWindow() { return windowSystem().activeWindow(); }
CooperativeWindow foregroundWindow() { return windowSystem().foregroundWindow(); }

void closeSoundOutput() { sdlSoundDevice().endOutput(); }

std::string soundOutputFailure() { return sdlSoundDevice().outputFailure(); }

void haltSoundOutput() noexcept {
    halted.store(true);
    // Both flags are sequentially consistent: either the callback sees halted, or this sees it
    // reading and waits out its copy of one device buffer. A callback still waiting for the ring's
    // lock (held by a main thread stopped in a signal handler) is not reading, so nothing here
    // waits for the main thread. Inside the callback itself there is nothing to wait for.
    if (onAudioThread) return;
    while (reading.load()) {
    }
}

}  // namespace platform
