// libmikmod's one start-up, for the live intro, the recorder and the reference renderings, and
// the intro's set-up, its error number and shutdown on top of it.
#pragma once

#include <cstdint>

// Where the library's mix goes.
enum class MixTarget {
    SoundDevice,  // DsRawDriver: the sound device's stream ring, as the live intro plays
    Memory,       // MemoryRenderDriver: memory on request, with no device and no clock
};

// Registers every module loader (once), sets md_mixfreq and md_mode as given and initialises the
// library on the target's driver; then sets the voices (each capped at 64) and switches output
// on. Whether the library was initialised; if not, MikMod_errno says why.
bool Sound_Start(MixTarget target, std::uint16_t mixFreq, std::uint16_t mode, std::uint8_t musicVoices,
                 std::uint8_t sfxVoices);

// The live intro's set-up: DsRawDriver's settings, then Sound_Start on the sound device. mixFreq
// in Hz, 0 for 22500; bufferFragments in 20 ms fragments, 0 for the driver's 42. 1 when the
// library was initialised, else 0.
int Sound_Setup(std::uint16_t mixFreq, int stereo, int bits16, int interpolate, std::uint8_t musicVoices,
                std::uint8_t sfxVoices, std::uint8_t bufferFragments);
// The md_mode those choices make: the software mixer for music and effects, and stereo, 16 bits
// and interpolation as asked; surround and the high-quality mixer are off.
std::uint16_t Sound_OutputMode(int stereo, int bits16, int interpolate);
// The library's current error number, for MikMod_strerror.
int Sound_GetError();
// After a failed set-up: one line on standard error with the SDL audio driver tried and SDL's
// reason, when the output itself could not be opened; nothing otherwise.
void Sound_ReportOutputFailure();
// Ends the library: it stops and closes the driver.
void Sound_Shutdown();
