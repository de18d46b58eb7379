// Keeps the song where the picture is. The song moves only as the output takes sound, the picture
// with the intro clock; anything that stops the output without losing it (the process stopped, a
// suspended or idle sink, a hidden page that runs no frames), a lost output, or an output whose
// clock runs a little fast or slow opens a gap between the two. Each pass's update is given the
// intro time and compares the frame of the mix the output has played with the frame due then:
// one frame per sample period of intro time from where the output stood as the song started (what
// it held then, the song's first frame after it, plays on as it would have). An offset
// that holds steady beyond the tolerance is closed: the sound the output missed is skipped (mixed
// and thrown away, never played), and an output ahead waits in silence until the intro time
// catches up. So the offset stays within the tolerance over any length of run, and after a pause
// the song is back in place within about half a second of the output playing again. The web
// page runs the same update without the corrections (platform::keepsSongToClock).
#pragma once

#include <cstdint>
#include <optional>

class SongSchedule {
public:
    // The song starts now, at introTime (ms), with the output where it stands.
    void start(std::uint32_t introTime);
    // One pass: keeps the song to introTime, then has libmikmod update its output (MikMod_Update)
    // unless an output ahead is waiting. Before start, only the output's update.
    void update(std::uint32_t introTime);
    // The frame of the mix (DsRaw_PlayedFrames' count) the output is due to play at introTime.
    std::int64_t outputFrameAt(std::uint32_t introTime) const;
    // The mix fades out to silence (sound/fade_out.h) as the output reaches introTime.
    void fadeOutAt(std::uint32_t introTime) const;

private:
    // Whether the offset has held within the tolerance of one value for the settling time.
    bool steady(std::int64_t offset, std::uint32_t introTime);

    bool started_ = false;
    std::uint32_t startTime_ = 0;  // ms
    std::int64_t startFrame_ = 0;  // the output's frame then
    bool waiting_ = false;         // the output is ahead: no mixing until the clock catches up
    std::optional<std::uint32_t> offSince_;  // intro time since the offset lies near offThen_
    std::int64_t offThen_ = 0;               // frames
};
