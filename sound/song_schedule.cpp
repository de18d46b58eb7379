#include "sound/song_schedule.h"

#include "sound/ds_raw_driver.h"

#include <mikmod.h>

void SongSchedule::start(std::uint32_t introTime) {
    startTime_ = introTime;
    startFrame_ = DsRaw_PlayedFrames();
}

std::int64_t SongSchedule::outputFrameAt(std::uint32_t introTime) const {
    // The difference taken modulo 2^32, as the intro clock wraps.
    const std::int64_t elapsed = std::int32_t(introTime - startTime_);
    return startFrame_ + elapsed * md_mixfreq / 1000;
}

void SongSchedule::fadeOutAt(std::uint32_t introTime) const { DsRaw_SetFadeOut(outputFrameAt(introTime)); }
