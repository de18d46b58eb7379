// DsRawDriver: libmikmod's software mixer renders straight into a looping stream buffer of the
// sound device; Update chases the play cursor so the mixed sound stays half a buffer ahead.
#include "audio_driver/ds_raw_driver.h"

#include "platform/sound_device.h"
#include "platform/window.h"

#include <algorithm>
#include <cstring>

using namespace platform;

namespace {

constexpr std::int32_t defaultFragmentCount = 42;
constexpr std::uint32_t fragmentsPerSecond = 50;  // a fragment is 20 ms
constexpr std::uint32_t bufferDescriptionBytes = 36;
constexpr std::uint32_t streamBufferFlags =
    DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
constexpr std::uint32_t fallbackStreamBufferFlags = 0;

// Driver state; all of it on the main thread, inside library calls.
WindowHandle coopWindow = 0;
std::int32_t fragmentCount = defaultFragmentCount;
SoundDeviceHandle device = 0;
SoundBufferHandle primaryBuffer = 0;
SoundBufferHandle streamBuffer = 0;
WaveFormat mixFormat{};
std::uint32_t fragmentBytes = 0;    // 20 ms of sound
std::uint32_t bufferBytes = 0;      // the stream buffer
std::uint32_t halfBufferBytes = 0;  // the lead kept over the play cursor
std::uint32_t writePos = 0;         // byte offset the mixer writes next; below bufferBytes

WaveFormat mixFormatFromSettings() {
    WaveFormat format{};
    format.formatTag = WAVE_FORMAT_PCM;
    format.channels = (md_mode & DMODE_STEREO) ? 2 : 1;
    format.samplesPerSec = md_mixfreq;
    format.bitsPerSample = (md_mode & DMODE_16BITS) ? 16 : 8;
    format.blockAlign = std::uint16_t(format.bitsPerSample / 8 * format.channels);
    format.avgBytesPerSec = format.blockAlign * format.samplesPerSec;
    format.extraBytes = 0;
    return format;
}

BufferDescription streamDescription(std::uint32_t flags) {
    return {bufferDescriptionBytes, flags, fragmentCount * fragmentBytes, 0, &mixFormat};
}

// Silence over the whole stream buffer: 0 for 16-bit samples, 0x80 for the mixer's unsigned
// 8-bit ones (zero bytes there would be a full negative swing and click).
bool clearStreamBuffer() {
    void* memory = nullptr;
    std::uint32_t locked = 0;
    if (!soundDevice().lock(streamBuffer, 0, bufferBytes, memory, locked)) return false;
    std::memset(memory, mixFormat.bitsPerSample == 8 ? 0x80 : 0, locked);
    soundDevice().unlock(streamBuffer, memory, locked);
    return true;
}

// The mixer renders n bytes into the stream buffer at writePos, in the locked memory itself.
// False when there is no stream buffer or its range cannot be locked; writePos is not moved.
bool DsRaw_MixChunk(std::uint32_t n) {
    if (!streamBuffer) return false;
    void* memory = nullptr;
    std::uint32_t locked = 0;
    if (!soundDevice().lock(streamBuffer, writePos, n, memory, locked)) return false;
    VC_WriteBytes(static_cast<SBYTE*>(memory), locked);
    soundDevice().unlock(streamBuffer, memory, locked);
    return true;
}

// One fragment at writePos, cut at the buffer's end so no write crosses it (only an odd
// fragmentCount puts a fragment across the end); the write that reaches the end wraps writePos
// to 0. A fragment that could not be locked is tried again at the same place next time.
void mixFragment() {
    const std::uint32_t n = std::min(fragmentBytes, bufferBytes - writePos);
    if (!DsRaw_MixChunk(n)) return;
    writePos += n;
    if (writePos >= bufferBytes) writePos = 0;
}

// A device step of Init failed. The reason the user is shown is the library's error number, so it
// names the device rather than keeping whatever came before (often "No error").
int deviceStepFailed() {
    MikMod_errno = MMERR_OPENING_AUDIO;
    return 1;
}

}  // namespace

void DsRaw_SetWindow(WindowHandle window) { coopWindow = window; }

void DsRaw_SetBufferFragments(std::int32_t count) { fragmentCount = count > 0 ? count : defaultFragmentCount; }

BOOL DsRaw_IsPresent() {
    device = soundDevice().createDevice();
    if (!device) return 0;
    soundDevice().release(device);
    device = 0;
    return 1;
}

int DsRaw_Init() {
    SoundDevice& sound = soundDevice();
    if (!coopWindow) coopWindow = windowSystem().foregroundWindow();
    if (!device) {
        device = sound.createDevice();
        if (!device || !sound.setCooperativeLevel(device, coopWindow, DSSCL_PRIORITY)) return deviceStepFailed();
    }
    mixFormat = mixFormatFromSettings();
    if (!primaryBuffer) {
        primaryBuffer = sound.createBuffer(device, {bufferDescriptionBytes, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr});
        if (!primaryBuffer || !sound.setFormat(primaryBuffer, mixFormat) ||
            !sound.play(primaryBuffer, DSBPLAY_LOOPING))
            return deviceStepFailed();
    }
    fragmentBytes = mixFormat.avgBytesPerSec / fragmentsPerSecond;
    BufferDescription description = streamDescription(streamBufferFlags);
    streamBuffer = sound.createBuffer(device, description);
    if (!streamBuffer) {
        description = streamDescription(fallbackStreamBufferFlags);
        streamBuffer = sound.createBuffer(device, description);
        if (!streamBuffer) return deviceStepFailed();
    }
    bufferBytes = description.bufferBytes;
    // Half the buffer, down to a whole frame: with an odd fragmentCount and an odd number of
    // frames per fragment the plain half would put every later write in the middle of a frame.
    halfBufferBytes = (bufferBytes >> 1) / mixFormat.blockAlign * mixFormat.blockAlign;
    if (!clearStreamBuffer()) return deviceStepFailed();
    return VC_Init();
}

void DsRaw_Exit() {
    // The buffers go with the device.
    if (device) soundDevice().release(device);
    device = 0;
    primaryBuffer = 0;
    streamBuffer = 0;
    VC_Exit();
}

int DsRaw_Reset() { return 1; }

int DsRaw_PlayStart() {
    const int started = VC_PlayStart();
    writePos = 0;
    DsRaw_MixChunk(halfBufferBytes);
    writePos = halfBufferBytes;
    // Rewound by PlayStop or new, so it plays from 0.
    if (streamBuffer) soundDevice().play(streamBuffer, DSBPLAY_LOOPING);
    return started;
}

void DsRaw_PlayStop() {
    if (streamBuffer) {
        clearStreamBuffer();  // while it still plays
        soundDevice().setCurrentPosition(streamBuffer, 0);
        soundDevice().stop(streamBuffer);
    }
    VC_PlayStop();
}

void DsRaw_Update() {
    std::uint32_t playCursor = 0, deviceWriteCursor = 0;
    if (!soundDevice().getCurrentPosition(streamBuffer, playCursor, deviceWriteCursor)) return;
    if (playCursor > writePos) {
        // writePos has wrapped to the start and the play cursor has not yet.
        if (playCursor > writePos + halfBufferBytes) mixFragment();
    } else if (writePos < playCursor + halfBufferBytes) {
        mixFragment();
    }
}

MDRIVER DsRawDriver = {
    nullptr,                                                 // next, the library's list
    "DirectSound Raw",                                       // Name
    "DirectSound Raw Driver v1.2 - by the Morvenhal crew ",  // Version
    0,                                                       // HardVoiceLimit: no hardware voices
    255,                                                     // SoftVoiceLimit
    "dsRaw",                                                 // Alias
    nullptr,                                                 // CmdLineHelp
    nullptr,                                                 // CommandLine
    DsRaw_IsPresent,
    VC_SampleLoad,
    VC_SampleUnload,
    VC_SampleSpace,   // FreeSampleSpace
    VC_SampleLength,  // RealSampleLength
    DsRaw_Init,
    DsRaw_Exit,
    DsRaw_Reset,
    VC_SetNumVoices,
    DsRaw_PlayStart,
    DsRaw_PlayStop,
    DsRaw_Update,
    nullptr,  // Pause
    VC_VoiceSetVolume,
    VC_VoiceGetVolume,
    VC_VoiceSetFrequency,
    VC_VoiceGetFrequency,
    VC_VoiceSetPanning,
    VC_VoiceGetPanning,
    VC_VoicePlay,
    VC_VoiceStop,
    VC_VoiceStopped,
    VC_VoiceGetPosition,
    VC_VoiceRealVolume,
};
