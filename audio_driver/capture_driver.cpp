// The recorder's libmikmod output driver: it moves the mixer's bytes to the recorder's buffer,
// exactly as many as the recorder asked for, and nothing else.
#include "audio_driver/capture_driver.h"

namespace {

SBYTE* requestedDestination = nullptr;
std::size_t requestedBytes = 0;  // bytes, a whole number of sample frames
std::size_t mixedBytes = 0;

// Always present: the driver needs no device. The recorder selects it by md_device; the live
// intro never registers it.
BOOL Capture_IsPresent() { return 1; }
int Capture_Init() { return VC_Init(); }
void Capture_Exit() { VC_Exit(); }
int Capture_Reset() { return 0; }
// No prefill: the first mixed byte is the song's first.
int Capture_PlayStart() { return VC_PlayStart(); }
void Capture_PlayStop() { VC_PlayStop(); }

// Runs inside MikMod_Update with the library's locks held: only VC_* here.
void Capture_Update() {
    if (!requestedDestination) return;
    mixedBytes = VC_WriteBytes(requestedDestination, ULONG(requestedBytes));
    requestedDestination = nullptr;
}

}  // namespace

MDRIVER CaptureDriver = {
    nullptr,                       // next, the library's list
    "Capture",                     // Name
    "Capture Driver v1.0 - lockstep mixing for recording ",  // Version
    0,                             // HardVoiceLimit: no hardware voices
    255,                           // SoftVoiceLimit
    "capture",                     // Alias
    nullptr,                       // CmdLineHelp
    nullptr,                       // CommandLine
    Capture_IsPresent,
    VC_SampleLoad,
    VC_SampleUnload,
    VC_SampleSpace,   // FreeSampleSpace
    VC_SampleLength,  // RealSampleLength
    Capture_Init,
    Capture_Exit,
    Capture_Reset,
    VC_SetNumVoices,
    Capture_PlayStart,
    Capture_PlayStop,
    Capture_Update,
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

UWORD CaptureDriver_Ordinal() {
    for (int ordinal = 1; MDRIVER* driver = MikMod_DriverByOrdinal(ordinal); ++ordinal)
        if (driver == &CaptureDriver) return UWORD(ordinal);
    return 0;
}

void CaptureDriver_RequestMix(void* destination, std::size_t bytes) {
    requestedDestination = static_cast<SBYTE*>(destination);
    requestedBytes = bytes;
    mixedBytes = 0;
}

std::size_t CaptureDriver_BytesMixed() { return mixedBytes; }
