// libmikmod's start-up and shutdown, on the main thread.
#include "sound/sound_setup.h"

#include "platform/sound_output/sound_device.h"
#include "sound/ds_raw_driver.h"
#include "sound/memory_render_driver.h"
#include "sound/module_loading.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <mikmod.h>

namespace {

constexpr std::uint16_t defaultMixFreq = 22500;  // Hz; not 22050
constexpr std::uint8_t voiceLimit = 64;

// The library picks its driver in MikMod_Init, and the driver's Init reads md_mixfreq and md_mode.
bool initialiseOn(MixTarget target) {
    if (target == MixTarget::Memory) return MemoryRender_Init();
    MikMod_RegisterDriver(&DsRawDriver);  // the library ignores a second registration
    // md_device stays 0: the library asks each registered driver whether it is present.
    return MikMod_Init("") == 0;
}

}  // namespace

bool Sound_Start(MixTarget target, std::uint16_t mixFreq, std::uint16_t mode, std::uint8_t musicVoices,
                 std::uint8_t sfxVoices) {
    Sound_RegisterLoadersOnce();
    md_mixfreq = mixFreq;
    md_mode = mode;
    if (!initialiseOn(target)) return false;
    MikMod_SetNumVoices(std::min(musicVoices, voiceLimit), std::min(sfxVoices, voiceLimit));
    MikMod_EnableOutput();
    return true;
}

// Assigned as a whole: surround and the high-quality mixer, in the library's default, go.
std::uint16_t Sound_OutputMode(int stereo, int bits16, int interpolate) {
    std::uint16_t mode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX;
    if (stereo) mode |= DMODE_STEREO;
    if (bits16) mode |= DMODE_16BITS;
    if (interpolate) mode |= DMODE_INTERP;
    return mode;
}

int Sound_Setup(std::uint16_t mixFreq, int stereo, int bits16, int interpolate, std::uint8_t musicVoices,
                std::uint8_t sfxVoices, std::uint8_t bufferFragments) {
    DsRaw_SetBufferFragments(bufferFragments);
    DsRaw_SetWindow(platform::activeWindow());
    return Sound_Start(MixTarget::SoundDevice, mixFreq ? mixFreq : defaultMixFreq,
                       Sound_OutputMode(stereo, bits16, interpolate), musicVoices, sfxVoices)
               ? 1
               : 0;
}

int Sound_GetError() { return MikMod_errno; }

void Sound_ReportOutputFailure() {
    const std::string reason = platform::soundOutputFailure();
    if (!reason.empty()) std::fprintf(stderr, "%s\n", reason.c_str());
}

void Sound_Shutdown() { MikMod_Exit(); }
