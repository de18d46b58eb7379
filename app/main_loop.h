// The intro from start to end: start-up, the main loop, shutdown. Returns the exit code.
#pragma once

#include "options/command_line.h"
#include "scene/intro_layers.h"

#include <cstdint>
#include <functional>

// Draws one frame at an intro time (ms); the intro's own is drawIntroFrame.
using FrameDrawer = std::function<void(std::uint32_t time)>;

// The intro as the settings ask; by default the 640 x 480 window until Escape, with sound.
int runIntro(const IntroSettings& settings = {}, const FrameDrawer& drawFrame = drawIntroFrame);
