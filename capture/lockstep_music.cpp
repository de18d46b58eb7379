// libmikmod for the recorder, with the live intro's sound settings.
#include "capture/lockstep_music.h"

#include "capture/frame_clock.h"
#include "capture/sound_encoder.h"
#include "sound/intro_sound.h"
#include "sound/memory_render_driver.h"
#include "sound/module_loading.h"
#include "sound/sound_setup.h"

#include <algorithm>
#include <vector>

#include <mikmod.h>

namespace {

constexpr std::size_t bytesPerSampleFrame = mixChannels * sizeof(std::int16_t);

}  // namespace

std::string LockstepMusic::open() {
    close();
    Sound_RegisterLoadersOnce();
    md_mixfreq = introSound::mixFreq;
    md_mode = Sound_OutputMode(introSound::stereo, introSound::bits16, introSound::interpolate);
    if (!MemoryRender_Init()) return std::string("cannot start the mixer: ") + MikMod_strerror(MikMod_errno);
    initialised_ = true;
    MikMod_SetNumVoices(introSound::musicVoices, introSound::sfxVoices);
    MikMod_EnableOutput();
    MODULE* module = Sound_StartIntroModule();
    if (!module) return std::string("cannot load the music: ") + MikMod_strerror(MikMod_errno);
    module_ = module;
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
    MemoryRender_RequestMix(samples, bytes);
    MikMod_Update();  // the driver's Update mixes the request
    // A position jump shows in sngpos as soon as its row starts, while that row still plays; the
    // song is back at an earlier position only once no jump is pending any more.
    const auto* module = static_cast<const MODULE*>(module_);
    if (module->posjmp == 0) {
        if (module->sngpos < furthestPosition_) firstPassOver_ = true;
        furthestPosition_ = std::max<int>(furthestPosition_, module->sngpos);
    }
    if (!Player_Active()) firstPassOver_ = true;
    return MemoryRender_BytesMixed() == bytes;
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
