// libmikmod with the intro's output settings and driver: set-up, its error number, shutdown.
#pragma once

#include <cstdint>

// Registers DsRawDriver and every module loader, sets the output settings and initialises the
// library; then sets the voices (each capped at 64) and switches output on. mixFreq in Hz, 0 for
// 22500; bufferFragments in 20 ms fragments, 0 for the driver's 42. 1 when the library was
// initialised, else 0.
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
