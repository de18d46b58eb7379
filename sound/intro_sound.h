// The intro's sound settings, written once: the live intro sets libmikmod up with them and the
// recorder mixes with them, so a recording sounds as the intro plays.
#pragma once

#include <cstdint>

namespace introSound {

constexpr std::uint16_t mixFreq = 44100;  // Hz
constexpr int stereo = 1, bits16 = 1, interpolate = 1;
constexpr std::uint8_t musicVoices = 32, sfxVoices = 32;
constexpr std::uint8_t bufferFragments = 16;  // the live output's ring, in 20 ms fragments
constexpr int moduleId = 137;                 // the module's resource id
constexpr int moduleChannels = 32;            // at most, as Player_LoadGeneric takes it

// The song is 14 positions of 64 rows at 120 ms, and its last row jumps back to the start:
// its first pass ends at this intro time (ms).
constexpr std::uint32_t firstPassEnd = 107520;
// An intro that ends with the first pass (--once, a recording of the whole pass) fades picture
// and sound out over its last second (sound/fade_out.h).
constexpr std::uint32_t fadeOutLength = 1000;  // ms

}  // namespace introSound
