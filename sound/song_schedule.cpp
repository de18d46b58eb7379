#include "sound/song_schedule.h"

#include "platform/build_choices.h"
#include "sound/ds_raw_driver.h"

#include <cstdlib>

#include <mikmod.h>

namespace {

// How far (ms) the output may lie from its place before it is moved: the bound on the offset.
// Above the output's own unevenness: SDL takes sound in 23 ms pieces, and a server asks at its
// own times.
constexpr std::int64_t toleranceMs = 40;
// How long (ms of intro time) an offset must hold before it is closed: longer than the output's
// unevenness lasts; a gap that still grows (a lost or stopped output) is closed once the output
// plays again.
constexpr std::int32_t settleMs = 200;

std::int32_t since(std::uint32_t from, std::uint32_t to) { return std::int32_t(to - from); }

}  // namespace

void SongSchedule::start(std::uint32_t introTime) {
    started_ = true;
    startTime_ = introTime;
    startFrame_ = DsRaw_PlayedFrames();
    waiting_ = false;
    offSince_.reset();
}

void SongSchedule::update(std::uint32_t introTime) {
    if (started_ && platform::keepsSongToClock()) {
        // Frames the output is ahead of its place (behind when negative).
        const std::int64_t offset = DsRaw_PlayedFrames() - outputFrameAt(introTime);
        if (waiting_ && offset <= 0) waiting_ = false;
        if (!waiting_ && steady(offset, introTime) && std::llabs(offset) > toleranceMs * md_mixfreq / 1000) {
            offSince_.reset();
            if (offset < 0) DsRaw_Skip(-offset);
            else waiting_ = true;
        }
    }
    if (!waiting_) MikMod_Update();
}

bool SongSchedule::steady(std::int64_t offset, std::uint32_t introTime) {
    if (!offSince_ || std::llabs(offset - offThen_) > toleranceMs * md_mixfreq / 1000) {
        offSince_ = introTime;
        offThen_ = offset;
        return false;
    }
    return since(*offSince_, introTime) >= settleMs;
}

std::int64_t SongSchedule::outputFrameAt(std::uint32_t introTime) const {
    return startFrame_ + std::int64_t(since(startTime_, introTime)) * md_mixfreq / 1000;
}

void SongSchedule::fadeOutAt(std::uint32_t introTime) const { DsRaw_SetFadeOut(outputFrameAt(introTime)); }
