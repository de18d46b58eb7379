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

}  // namespace introSound
