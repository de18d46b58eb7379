// The memory driver's entries: the library's own VC_* ones, and an Update that moves the mixer's
// bytes to the memory asked for, exactly as many as were asked for, and nothing else.
#include "sound/memory_render_driver.h"

namespace {

bool selecting = false;  // only while MemoryRender_Init initialises the library on this driver
SBYTE* requestedDestination = nullptr;
std::size_t requestedBytes = 0;  // bytes, a whole number of sample frames
std::size_t mixedBytes = 0;

BOOL Memory_IsPresent() { return selecting ? 1 : 0; }
int Memory_Init() { return VC_Init(); }
void Memory_Exit() { VC_Exit(); }
int Memory_Reset() { return 0; }
// No prefill: the first mixed byte is the song's first.
int Memory_PlayStart() { return VC_PlayStart(); }
void Memory_PlayStop() { VC_PlayStop(); }

// Runs inside MikMod_Update with the library's locks held: only VC_* here.
void Memory_Update() {
    if (!requestedDestination) return;
    mixedBytes = VC_WriteBytes(requestedDestination, ULONG(requestedBytes));
    requestedDestination = nullptr;
}

// The library's 1-based number of the driver for md_device, 0 while it is not registered.
UWORD memoryDriverOrdinal() {
    for (int ordinal = 1; MDRIVER* driver = MikMod_DriverByOrdinal(ordinal); ++ordinal)
        if (driver == &MemoryRenderDriver) return UWORD(ordinal);
    return 0;
}

}  // namespace

MDRIVER MemoryRenderDriver = {
    nullptr,                                   // next, the library's list
    "Memory",                                  // Name
    "Memory Render Driver v1.0 - mixing on request into memory",  // Version
    0,                                         // HardVoiceLimit: no hardware voices
    255,                                       // SoftVoiceLimit
    "memory",                                  // Alias
    nullptr,                                   // CmdLineHelp
    nullptr,                                   // CommandLine
    Memory_IsPresent,
    VC_SampleLoad,
    VC_SampleUnload,
    VC_SampleSpace,   // FreeSampleSpace
    VC_SampleLength,  // RealSampleLength
    Memory_Init,
    Memory_Exit,
    Memory_Reset,
    VC_SetNumVoices,
    Memory_PlayStart,
    Memory_PlayStop,
    Memory_Update,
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

bool MemoryRender_Init() {
    if (!memoryDriverOrdinal()) MikMod_RegisterDriver(&MemoryRenderDriver);
    const UWORD previousDevice = md_device;
    md_device = memoryDriverOrdinal();
    selecting = true;
    const bool initialised = MikMod_Init("") == 0;
    selecting = false;
    md_device = previousDevice;
    return initialised;
}

void MemoryRender_RequestMix(void* destination, std::size_t bytes) {
    requestedDestination = static_cast<SBYTE*>(destination);
    requestedBytes = bytes;
    mixedBytes = 0;
}

std::size_t MemoryRender_BytesMixed() { return mixedBytes; }
