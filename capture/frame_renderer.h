// The recording's pictures: the intro drawn offscreen at a frame's intro time and read back. Each
// renderer has a context of its own, so several can draw at once on threads of their own.
#pragma once

#include "platform/window/offscreen_gl.h"

#include <cstdint>
#include <string>

class FrameRenderer {
public:
    // An offscreen context of width x height with the scene set up in its 4:3 letterbox.
    // Empty on success, else the reason.
    std::string open(int width, int height);
    // Draws the frame of intro time `time` (ms), darkened to `level` (1: as it is).
    void render(std::uint32_t time, float level);
    // The frame just drawn, width x height x 4 bytes B, G, R, A, rows bottom up.
    void readBack(std::uint8_t* bgra);
    // The context is current on the thread that opened it until release(); then on the thread
    // that calls makeCurrent() (empty on success, else the reason).
    std::string makeCurrent();
    void release() { context_.release(); }

private:
    platform::OffscreenGl context_;
    int width_ = 0, height_ = 0;
};
