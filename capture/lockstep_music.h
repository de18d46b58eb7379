// The intro's music for a recording: libmikmod set up with the intro's own player settings,
// playing the embedded module through MemoryRenderDriver. It mixes in whole ticks of the song and
// hands out any number of sample frames from them, so the sound is the same however it is cut
// into frames' shares: at every frame rate, and from any start.
#pragma once

#include "sound/intro_sound.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The song's tempo, which it keeps throughout, and one tick of it: libmikmod's mixer ticks every
// rate x 125 / (bpm x 50) sample frames. The mixer restarts its 64-frame click-removal ramp at
// every call, so a mix that is not cut at ticks differs from one mix of the whole; blocks of
// whole ticks give libmikmod's own rendering.
constexpr int songBpm = 125;
constexpr std::size_t mixBlockFrames = std::size_t(introSound::mixFreq) * 125 / (songBpm * 50);

class LockstepMusic {
public:
    LockstepMusic() = default;
    ~LockstepMusic() { close(); }
    LockstepMusic(const LockstepMusic&) = delete;
    LockstepMusic& operator=(const LockstepMusic&) = delete;

    // Initialises libmikmod on MemoryRenderDriver, loads the intro's module and starts it. Empty on
    // success, else the reason. libmikmod is one per process: one LockstepMusic at a time.
    std::string open();
    void close();

    // The next `frames` sample frames, interleaved 16-bit left/right, into `samples`. false when
    // the library mixed fewer, or the song left its tempo (its ticks would no longer be blocks).
    bool mix(std::int16_t* samples, std::size_t frames);
    // The next `frames` sample frames mixed and thrown away, as a recording that starts later
    // passes over the song before its first frame.
    bool skip(std::size_t frames);
    // The sample frame at which the song first plays an earlier position than it has reached
    // before (its last row jumps back to the start) or its player stops: where its first pass
    // ends. Negative until the mix has got there.
    std::int64_t firstPassEnd() const { return firstPassEnd_; }

private:
    bool take(std::int16_t* samples, std::size_t frames);
    bool mixBlock();

    void* module_ = nullptr;  // MODULE
    bool initialised_ = false;
    std::vector<std::int16_t> block_;  // the tick mixed last
    std::size_t blockTaken_ = 0;       // sample frames of it handed out
    std::int64_t blockStart_ = 0;      // the sample frame the next block starts at
    int furthestPosition_ = 0;         // the song's furthest position reached so far
    std::int64_t firstPassEnd_ = -1;
};

// The sample frame at which the song's first pass ends (see firstPassEnd), mixed up to
// maxSampleFrames; maxSampleFrames when it goes on beyond. Negative when the music cannot be
// played (the reason in error).
std::int64_t firstPassSampleFrames(std::int64_t maxSampleFrames, std::string& error);
