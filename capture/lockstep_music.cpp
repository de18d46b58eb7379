// libmikmod for the recorder, with the settings the live intro passes to Sound_Setup.
#include "capture/lockstep_music.h"

#include "audio_driver/capture_driver.h"
#include "capture/frame_clock.h"
#include "capture/sound_encoder.h"
#include "music/player_load_resource.h"

#include <algorithm>
#include <vector>

#include <mikmod.h>

namespace {

// The live intro's Sound_Setup(44100, stereo, 16 bits, interpolated, 32, 32, ...).
constexpr UWORD introMixFreq = mixRate;
constexpr UWORD introMode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_STEREO | DMODE_16BITS | DMODE_INTERP;
constexpr UBYTE introMusicVoices = 32, introSfxVoices = 32;
constexpr int introModuleId = 137;
constexpr std::size_t bytesPerSampleFrame = mixChannels * sizeof(std::int16_t);

// The library appends a loader to its list without looking, so a second registration ties the
// list into a loop; the loaders go in only while the list is empty.
void registerAllLoadersOnce() {
    CHAR* registered = MikMod_InfoLoader();
    const bool none = !registered || !registered[0];
    MikMod_free(registered);
    if (none) MikMod_RegisterAllLoaders();
}

}  // namespace

std::string LockstepMusic::open() {
    close();
    if (!CaptureDriver_Ordinal()) MikMod_RegisterDriver(&CaptureDriver);
    registerAllLoadersOnce();
    md_mixfreq = introMixFreq;
    md_mode = introMode;
    md_device = CaptureDriver_Ordinal();  // ours, whatever else is registered
    if (MikMod_Init("") != 0) return std::string("cannot start the mixer: ") + MikMod_strerror(MikMod_errno);
    initialised_ = true;
    MikMod_SetNumVoices(introMusicVoices, introSfxVoices);
    MikMod_EnableOutput();
    MODULE* module = Player_LoadResource(introModuleId, introMusicVoices, 0);
    if (!module) return std::string("cannot load the music: ") + MikMod_strerror(MikMod_errno);
    module_ = module;
    Player_Start(module);
    furthestPosition_ = module->sngpos;
    firstPassOver_ = false;
    return {};
}

void LockstepMusic::close() {
    if (module_) {
        Player_Stop();
        Player_Free(static_cast<MODULE*>(module_));
        module_ = nullptr;
    }
    if (initialised_) MikMod_Exit();
    initialised_ = false;
}

bool LockstepMusic::mix(std::int16_t* samples, std::size_t frames) {
    const std::size_t bytes = frames * bytesPerSampleFrame;
    CaptureDriver_RequestMix(samples, bytes);
    MikMod_Update();  // the driver's Update mixes the request
    // A position jump shows in sngpos as soon as its row starts, while that row still plays; the
    // song is back at an earlier position only once no jump is pending any more.
    const auto* module = static_cast<const MODULE*>(module_);
    if (module->posjmp == 0) {
        if (module->sngpos < furthestPosition_) firstPassOver_ = true;
        furthestPosition_ = std::max<int>(furthestPosition_, module->sngpos);
    }
    if (!Player_Active()) firstPassOver_ = true;
    return CaptureDriver_BytesMixed() == bytes;
}

long long firstPassFrames(int fps, long long maxFrames, std::string& error) {
    LockstepMusic music;
    error = music.open();
    if (!error.empty()) return -1;
    std::vector<std::int16_t> scratch(std::size_t(sampleFramesOfFrame(0, fps, mixRate) + 1) * mixChannels);
    for (long long n = 0; n < maxFrames; ++n) {
        if (!music.mix(scratch.data(), std::size_t(sampleFramesOfFrame(n, fps, mixRate)))) {
            error = "the mixer stopped";
            return -1;
        }
        if (music.firstPassOver()) return n;
    }
    return maxFrames;
}
