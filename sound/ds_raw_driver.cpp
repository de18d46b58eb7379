// DsRawDriver: libmikmod's software mixer renders straight into a looping stream buffer of the
// sound device; Update chases the play cursor so the mixed sound stays half a buffer ahead.
#include "sound/ds_raw_driver.h"

#include "platform/sound_output/sound_device.h"
#include "sound/fade_out.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

using namespace platform;

namespace {

constexpr std::int32_t defaultFragmentCount = 42;
constexpr std::uint32_t fragmentsPerSecond = 50;  // a fragment is 20 ms
constexpr std::uint32_t bufferDescriptionBytes = 36;
constexpr std::uint32_t streamBufferFlags =
    DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
constexpr std::uint32_t fallbackStreamBufferFlags = 0;

// What the setters give; it outlives Exit.
struct Settings {
    CooperativeWindow coopWindow = 0;
    std::int32_t fragmentCount = defaultFragmentCount;
};

// What Init makes and Exit ends.
struct Stream {
    SoundDeviceHandle device = 0;
    SoundBufferHandle primaryBuffer = 0;
    SoundBufferHandle streamBuffer = 0;
    WaveFormat mixFormat{};
    std::uint32_t fragmentBytes = 0;    // 20 ms of sound, in whole frames
    std::uint32_t bufferBytes = 0;      // the stream buffer
    std::uint32_t halfBufferBytes = 0;  // the lead kept over the play cursor
    std::uint32_t writePos = 0;         // byte offset the mixer writes next; below bufferBytes
    std::int64_t mixedFrames = 0;       // sample frames mixed since PlayStart, skipped ones too
    std::optional<std::int64_t> fadeEnd;  // the mixed frame at which a fade out reaches silence
    std::int64_t framesToSkip = 0;      // asked for by DsRaw_Skip, for the next Update
};

// All of it on the main thread, inside library calls.
Settings settings;
Stream stream;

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

std::uint32_t wholeFrames(std::uint32_t bytes) { return bytes / stream.mixFormat.blockAlign * stream.mixFormat.blockAlign; }

BufferDescription streamDescription(std::uint32_t flags) {
    return {bufferDescriptionBytes, flags, settings.fragmentCount * stream.fragmentBytes, 0, &stream.mixFormat};
}

// Silence over the whole stream buffer: 0 for 16-bit samples, 0x80 for the mixer's unsigned
// 8-bit ones (zero bytes there would be a full negative swing and click).
bool clearStreamBuffer() {
    void* memory = nullptr;
    std::uint32_t locked = 0;
    if (!soundDevice().lock(stream.streamBuffer, 0, stream.bufferBytes, memory, locked)) return false;
    std::memset(memory, stream.mixFormat.bitsPerSample == 8 ? 0x80 : 0, locked);
    soundDevice().unlock(stream.streamBuffer, memory, locked);
    return true;
}

// Counts the bytes just mixed, faded first at their place in a fade out when one is set. The
// intro mixes 16-bit samples; an 8-bit mix plays unfaded.
void countMixed(void* memory, std::uint32_t bytes) {
    const WaveFormat& format = stream.mixFormat;
    const std::uint32_t frames = bytes / format.blockAlign;
    if (stream.fadeEnd && format.bitsPerSample == 16)
        fadeOutSound(static_cast<std::int16_t*>(memory), frames, format.channels, stream.mixedFrames, *stream.fadeEnd,
                     int(format.samplesPerSec));
    stream.mixedFrames += frames;
}

// The mixer renders n bytes into the stream buffer at writePos, in the locked memory itself.
// False when there is no stream buffer or its range cannot be locked; writePos is not moved.
bool DsRaw_MixChunk(std::uint32_t n) {
    if (!stream.streamBuffer) return false;
    void* memory = nullptr;
    std::uint32_t locked = 0;
    if (!soundDevice().lock(stream.streamBuffer, stream.writePos, n, memory, locked)) return false;
    VC_WriteBytes(static_cast<SBYTE*>(memory), locked);
    countMixed(memory, locked);
    soundDevice().unlock(stream.streamBuffer, memory, locked);
    return true;
}

// One fragment at writePos, cut at the buffer's end so no write crosses it (only an odd
// fragmentCount puts a fragment across the end); the write that reaches the end wraps writePos
// to 0. False when it could not be locked: it is tried again at the same place next time.
bool mixFragment() {
    const std::uint32_t n = std::min(stream.fragmentBytes, stream.bufferBytes - stream.writePos);
    if (!DsRaw_MixChunk(n)) return false;
    stream.writePos += n;
    if (stream.writePos >= stream.bufferBytes) stream.writePos = 0;
    return true;
}

// Bytes mixed and not yet played, from the play cursor to the write position.
std::uint32_t leadBytes(std::uint32_t playCursor) {
    return (stream.writePos + stream.bufferBytes - playCursor) % stream.bufferBytes;
}

// The skip asked for: the sound waiting in the buffer is thrown away when the skip reaches past
// it (the cursor moved to the write position plays nothing again), and the rest of the skip is
// mixed into nothing. A shorter skip is mixed into nothing after what waits, which still plays:
// a cursor moved less far could land behind one the output has moved meanwhile. What is mixed
// into nothing is the nearest whole number of fragments, so that every later mix begins where it
// would have begun without the skip (the mixer's output depends on where its calls begin).
void skipFrames(std::uint32_t playCursor) {
    const std::int64_t waiting = leadBytes(playCursor) / stream.mixFormat.blockAlign;
    if (stream.framesToSkip >= waiting &&
        soundDevice().setCurrentPosition(stream.streamBuffer, stream.writePos))
        stream.framesToSkip -= waiting;
    const std::int64_t fragmentFrames = stream.fragmentBytes / stream.mixFormat.blockAlign;
    std::vector<SBYTE> nothing(stream.fragmentBytes);
    for (std::int64_t n = (stream.framesToSkip + fragmentFrames / 2) / fragmentFrames; n > 0; --n) {
        VC_WriteBytes(nothing.data(), stream.fragmentBytes);
        stream.mixedFrames += fragmentFrames;
    }
    stream.framesToSkip = 0;
}

// The write position lies less than half a buffer ahead of the play cursor, counted forward
// around the buffer.
bool leadIsShort(std::uint32_t playCursor) {
    const std::uint32_t writePos = stream.writePos, half = stream.halfBufferBytes;
    // writePos has wrapped to the start and the play cursor has not yet.
    if (playCursor > writePos) return playCursor > writePos + half;
    return writePos < playCursor + half;
}

// A device step of Init failed. The reason the user is shown is the library's error number, so it
// names the device rather than keeping whatever came before (often "No error").
int deviceStepFailed() {
    MikMod_errno = MMERR_OPENING_AUDIO;
    return 1;
}

}  // namespace

void DsRaw_SetWindow(CooperativeWindow window) { settings.coopWindow = window; }

void DsRaw_SetBufferFragments(std::int32_t count) {
    settings.fragmentCount = count > 0 ? count : defaultFragmentCount;
}

BOOL DsRaw_IsPresent() {
    stream.device = soundDevice().createDevice();
    if (!stream.device) return 0;
    soundDevice().release(stream.device);
    stream.device = 0;
    return 1;
}

int DsRaw_Init() {
    SoundDevice& sound = soundDevice();
    if (!settings.coopWindow) settings.coopWindow = foregroundWindow();
    if (!stream.device) {
        stream.device = sound.createDevice();
        if (!stream.device || !sound.setCooperativeLevel(stream.device, settings.coopWindow, DSSCL_PRIORITY))
            return deviceStepFailed();
    }
    stream.mixFormat = mixFormatFromSettings();
    if (!stream.primaryBuffer) {
        stream.primaryBuffer =
            sound.createBuffer(stream.device, {bufferDescriptionBytes, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr});
        if (!stream.primaryBuffer || !sound.setFormat(stream.primaryBuffer, stream.mixFormat) ||
            !sound.play(stream.primaryBuffer, DSBPLAY_LOOPING))
            return deviceStepFailed();
    }
    // Whole frames, as the half below: at a rate that is not a multiple of 50 Hz a plain fiftieth
    // of a second would start every other fragment inside a frame.
    stream.fragmentBytes = wholeFrames(stream.mixFormat.avgBytesPerSec / fragmentsPerSecond);
    BufferDescription description = streamDescription(streamBufferFlags);
    stream.streamBuffer = sound.createBuffer(stream.device, description);
    if (!stream.streamBuffer) {
        description = streamDescription(fallbackStreamBufferFlags);
        stream.streamBuffer = sound.createBuffer(stream.device, description);
        if (!stream.streamBuffer) return deviceStepFailed();
    }
    stream.bufferBytes = description.bufferBytes;
    // Half the buffer, down to a whole frame: with an odd fragmentCount and an odd number of
    // frames per fragment the plain half would put every later write in the middle of a frame.
    stream.halfBufferBytes = wholeFrames(stream.bufferBytes >> 1);
    if (!clearStreamBuffer()) return deviceStepFailed();
    return VC_Init();
}

void DsRaw_Exit() {
    // The buffers go with the device.
    if (stream.device) soundDevice().release(stream.device);
    stream = Stream{};
    VC_Exit();
}

int DsRaw_Reset() { return 1; }

int DsRaw_PlayStart() {
    const int started = VC_PlayStart();
    stream.writePos = 0;
    stream.mixedFrames = 0;
    DsRaw_MixChunk(stream.halfBufferBytes);
    stream.writePos = stream.halfBufferBytes;
    // Rewound by PlayStop or new, so it plays from 0.
    if (stream.streamBuffer) soundDevice().play(stream.streamBuffer, DSBPLAY_LOOPING);
    return started;
}

void DsRaw_PlayStop() {
    if (stream.streamBuffer) {
        clearStreamBuffer();  // while it still plays
        soundDevice().setCurrentPosition(stream.streamBuffer, 0);
        soundDevice().stop(stream.streamBuffer);
    }
    VC_PlayStop();
}

// While the caller keeps pace this writes one fragment when the lead is short. A caller that fell
// behind gets as many fragments as make the lead half a buffer again, in this one call: the
// device plays silence where nothing fresh was written, so the sooner the better. The count is
// bounded by the fragments the buffer holds (and the piece cut at its end).
void DsRaw_Update() {
    SoundDevice& sound = soundDevice();
    sound.reconnectLostOutput();
    std::uint32_t playCursor = 0, deviceWriteCursor = 0;
    if (!sound.getCurrentPosition(stream.streamBuffer, playCursor, deviceWriteCursor)) return;
    if (stream.framesToSkip > 0) {
        skipFrames(playCursor);
        if (!sound.getCurrentPosition(stream.streamBuffer, playCursor, deviceWriteCursor)) return;
    }
    for (std::int32_t n = 0; n <= settings.fragmentCount && leadIsShort(playCursor); ++n)
        if (!mixFragment()) return;
}

std::int64_t DsRaw_PlayedFrames() {
    std::uint32_t playCursor = 0, deviceWriteCursor = 0;
    if (!stream.streamBuffer || !soundDevice().getCurrentPosition(stream.streamBuffer, playCursor, deviceWriteCursor))
        return stream.mixedFrames;
    return stream.mixedFrames - leadBytes(playCursor) / stream.mixFormat.blockAlign;
}

void DsRaw_Skip(std::int64_t frames) { stream.framesToSkip += std::max<std::int64_t>(frames, 0); }

void DsRaw_SetFadeOut(std::int64_t endFrame) { stream.fadeEnd = endFrame; }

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
