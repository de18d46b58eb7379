// The sound output device in DirectSound's terms: a device, a primary buffer that sets the
// output format, and looping stream buffers of bytes whose play cursor can be read.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

using SoundDeviceHandle = std::uintptr_t;  // 0: none
using SoundBufferHandle = std::uintptr_t;  // 0: none
// The window a cooperative level names, as DirectSound takes it: the window system's handle,
// passed through. The SDL output plays whichever window has the focus.
using CooperativeWindow = std::uintptr_t;  // 0: none

constexpr std::uint16_t WAVE_FORMAT_PCM = 1;
constexpr std::uint32_t DSSCL_PRIORITY = 2;
constexpr std::uint32_t DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr std::uint32_t DSBCAPS_LOCSOFTWARE = 0x8;
constexpr std::uint32_t DSBCAPS_CTRLPOSITIONNOTIFY = 0x100;
constexpr std::uint32_t DSBCAPS_GLOBALFOCUS = 0x8000;
constexpr std::uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x10000;
constexpr std::uint32_t DSBPLAY_LOOPING = 0x1;

// PCM format of a buffer, as WAVEFORMATEX.
struct WaveFormat {
    std::uint16_t formatTag;       // WAVE_FORMAT_PCM
    std::uint16_t channels;        // 1 or 2
    std::uint32_t samplesPerSec;   // Hz
    std::uint32_t avgBytesPerSec;  // blockAlign x samplesPerSec
    std::uint16_t blockAlign;      // bytes per frame
    std::uint16_t bitsPerSample;   // 8 (unsigned) or 16 (signed)
    std::uint16_t extraBytes;      // 0
};

// What a buffer is asked for, as DSBUFFERDESC (the 36-byte form; its 3D guid is always null).
struct BufferDescription {
    std::uint32_t size;         // 36
    std::uint32_t flags;        // DSBCAPS_*
    std::uint32_t bufferBytes;  // 0 for the primary buffer
    std::uint32_t reserved;
    const WaveFormat* format;   // nullptr for the primary buffer
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // The default output device, or 0 when it cannot be opened.
    virtual SoundDeviceHandle createDevice() = 0;
    virtual bool setCooperativeLevel(SoundDeviceHandle device, CooperativeWindow window, std::uint32_t level) = 0;
    // A primary buffer (DSBCAPS_PRIMARYBUFFER) or a stream buffer of bufferBytes, or 0.
    virtual SoundBufferHandle createBuffer(SoundDeviceHandle device, const BufferDescription& description) = 0;
    // Primary buffer only: the device's output format.
    virtual bool setFormat(SoundBufferHandle buffer, const WaveFormat& format) = 0;
    virtual bool play(SoundBufferHandle buffer, std::uint32_t flags) = 0;
    virtual bool stop(SoundBufferHandle buffer) = 0;
    // An output whose sound server went away is closed and opened again, about once a second,
    // until a server answers: the driver's update takes this step before it reads the cursor.
    // Nothing while the output plays.
    virtual void reconnectLostOutput() = 0;
    // Byte offsets below the buffer's size: where the device reads next, and where writing is safe.
    virtual bool getCurrentPosition(SoundBufferHandle buffer, std::uint32_t& playCursor,
                                    std::uint32_t& writeCursor) = 0;
    // Writable memory for bytes [offset, offset + bytes) in one piece; a range that crosses the
    // buffer's end is refused. Every lock is followed by an unlock of what it gave.
    virtual bool lock(SoundBufferHandle buffer, std::uint32_t offset, std::uint32_t bytes, void*& memory,
                      std::uint32_t& lockedBytes) = 0;
    virtual bool unlock(SoundBufferHandle buffer, void* memory, std::uint32_t lockedBytes) = 0;
    virtual bool setCurrentPosition(SoundBufferHandle buffer, std::uint32_t playCursor) = 0;
    // How often the stream buffer ran out of freshly written sound and played silence instead.
    // The buffer never plays again what it has already played: its play cursor waits at the end
    // of what was written.
    virtual std::uint32_t underRuns(SoundBufferHandle buffer) = 0;
    // Frees the device together with every buffer made from it.
    virtual void release(SoundDeviceHandle device) = 0;
};

SoundDevice& soundDevice();
// Tests steer a double; nullptr restores the SDL sound device.
void installSoundDevice(SoundDevice* device);

// The windows a cooperative level is given, as the window system has them, so that the sound's
// own code needs no window layer: the one with the focus (GetActiveWindow's) and the one shown
// in front (GetForegroundWindow's); 0 when there is none.
CooperativeWindow activeWindow();
CooperativeWindow foregroundWindow();

// The SDL output is opened once, by the first createDevice, and stays open when the device is
// released, so the driver's probing does not reopen it. It closes at exit by itself, whatever
// ends the process (exit from any thread's handler, a return from main without shutdown), before
// anything SDL's audio thread reads is freed; an output held in a stalled sound server is halted
// instead, so the exit does not wait for the server. reconnectLostOutput says on standard error
// when the output is lost and when it is back. closeSoundOutput closes it earlier (tests that
// read a capture): main thread, with no device open.
void closeSoundOutput();

// Why the SDL output last failed to open: the SDL audio driver tried and SDL's own words; empty
// when it has not failed.
std::string soundOutputFailure();

// Silences the output for good, for a process about to end at once (_exit after a signal or a
// lost display). Async-signal-safe, callable from any thread, with or without an open device,
// any number of times. When it returns, SDL's audio callback hands SDL only silence and reads
// nothing the main thread may free; it takes no lock, so a main thread stopped inside a ring
// lock cannot hold it up.
void haltSoundOutput() noexcept;

}  // namespace platform
