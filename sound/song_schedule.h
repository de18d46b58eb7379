// The song against the intro clock: which frame of the mix the output is due to play at each
// intro time, counted from where it stood when the song started, one sample frame per sample
// period of intro time.
#pragma once

#include <cstdint>

class SongSchedule {
public:
    // The song starts at introTime (ms), with the output at DsRaw_PlayedFrames as it stands.
    void start(std::uint32_t introTime);
    // The output's frame (DsRaw_PlayedFrames' count) due at introTime.
    std::int64_t outputFrameAt(std::uint32_t introTime) const;
    // The mix fades out to silence (sound/fade_out.h) as the output reaches introTime.
    void fadeOutAt(std::uint32_t introTime) const;

private:
    std::uint32_t startTime_ = 0;    // ms
    std::int64_t startFrame_ = 0;    // the output's frame then
};
