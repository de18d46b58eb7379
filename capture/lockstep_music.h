// The intro's music for a recording: libmikmod set up with the intro's own player settings,
// playing the embedded module through MemoryRenderDriver, mixed one frame's share at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

    // Mixes the next `frames` sample frames, interleaved 16-bit left/right, into `samples`.
    // false when the library mixed fewer.
    bool mix(std::int16_t* samples, std::size_t frames);
    // true once the song plays an earlier position than it has reached before (its last row
    // jumps back to the start) or the player has stopped: the first pass is over.
    bool firstPassOver() const { return firstPassOver_; }

private:
    void* module_ = nullptr;  // MODULE
    bool initialised_ = false;
    int furthestPosition_ = 0;  // the song's furthest position reached so far
    bool firstPassOver_ = false;
};

// Frames at fps of the song's first pass: the frames mixed before the one in which its position
// wraps back, at most maxFrames. Negative when the music cannot be played (reason in error).
long long firstPassFrames(int fps, long long maxFrames, std::string& error);
