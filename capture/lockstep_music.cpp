// libmikmod for the recorder, with the live intro's sound settings, mixed a tick at a time.
#include "capture/lockstep_music.h"

#include "capture/sound_encoder.h"
#include "platform/process/resources.h"
#include "sound/intro_sound.h"
#include "sound/memory_render_driver.h"
#include "sound/module_loading.h"
#include "sound/sound_setup.h"

#include <algorithm>
#include <cstring>

#include <mikmod.h>

namespace {

constexpr std::size_t bytesPerSampleFrame = mixChannels * sizeof(std::int16_t);

// Why the module did not load: the library's reason, or, where the library has none, that the
// module is not among the program's resources.
std::string loadProblem() {
    if (MikMod_errno != 0) return MikMod_strerror(MikMod_errno);
    if (!platform::findResource(std::uint16_t(introSound::moduleId), "RT_RCDATA"))
        return "the program holds no module (resource " + std::to_string(introSound::moduleId) + ")";
    return "the module is not one libmikmod can play";
}

}  // namespace

std::string LockstepMusic::open() {
    close();
    if (!Sound_Start(MixTarget::Memory, introSound::mixFreq,
                     Sound_OutputMode(introSound::stereo, introSound::bits16, introSound::interpolate),
                     introSound::musicVoices, introSound::sfxVoices))
        return std::string("cannot start the mixer: ") + MikMod_strerror(MikMod_errno);
    initialised_ = true;
    MikMod_errno = 0;
    MODULE* module = Sound_StartIntroModule();
    if (!module) return "cannot load the music: " + loadProblem();
    module_ = module;
    block_.assign(mixBlockFrames * mixChannels, 0);
    blockTaken_ = mixBlockFrames;  // nothing mixed yet
    blockStart_ = 0;
    furthestPosition_ = module->sngpos;
    firstPassEnd_ = -1;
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

bool LockstepMusic::mix(std::int16_t* samples, std::size_t frames) { return take(samples, frames); }

bool LockstepMusic::skip(std::size_t frames) { return take(nullptr, frames); }

// Hands out the rest of the last tick, then whole new ones; nullptr throws the frames away.
bool LockstepMusic::take(std::int16_t* samples, std::size_t frames) {
    while (frames > 0) {
        if (blockTaken_ == mixBlockFrames && !mixBlock()) return false;
        const std::size_t count = std::min(frames, mixBlockFrames - blockTaken_);
        if (samples) {
            std::memcpy(samples, block_.data() + blockTaken_ * mixChannels, count * bytesPerSampleFrame);
            samples += count * mixChannels;
        }
        blockTaken_ += count;
        frames -= count;
    }
    return true;
}

bool LockstepMusic::mixBlock() {
    const std::size_t bytes = mixBlockFrames * bytesPerSampleFrame;
    MemoryRender_RequestMix(block_.data(), bytes);
    MikMod_Update();  // the driver's Update mixes the request
    if (MemoryRender_BytesMixed() != bytes) return false;
    // The block is one tick, and the player ran at its start: what the module says now is that
    // tick's. A position jump shows in sngpos as soon as its row starts, while that row still
    // plays; the song is back at an earlier position only once no jump is pending any more.
    const auto* module = static_cast<const MODULE*>(module_);
    if (module->bpm + module->relspd != songBpm) return false;
    if (firstPassEnd_ < 0) {
        if ((module->posjmp == 0 && module->sngpos < furthestPosition_) || !Player_Active())
            firstPassEnd_ = blockStart_;
        if (module->posjmp == 0) furthestPosition_ = std::max<int>(furthestPosition_, module->sngpos);
    }
    blockStart_ += std::int64_t(mixBlockFrames);
    blockTaken_ = 0;
    return true;
}

std::int64_t firstPassSampleFrames(std::int64_t maxSampleFrames, std::string& error) {
    LockstepMusic music;
    error = music.open();
    if (!error.empty()) return -1;
    for (std::int64_t mixed = 0; mixed < maxSampleFrames && music.firstPassEnd() < 0; mixed += mixBlockFrames) {
        if (!music.skip(mixBlockFrames)) {
            error = "the mixer stopped";
            return -1;
        }
    }
    return music.firstPassEnd() < 0 ? maxSampleFrames : std::min(music.firstPassEnd(), maxSampleFrames);
}
