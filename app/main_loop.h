// The intro from start to end: start-up, the main loop, shutdown. Returns the exit code.
#pragma once

#include "scene/intro_layers.h"

#include <cstdint>
#include <functional>

// Draws one frame at an intro time (ms); the intro's own is drawIntroFrame.
using FrameDrawer = std::function<void(std::uint32_t time)>;

// Full screen: the window covers the desktop, the scene in 4:3 between black bars.
int runIntro(bool fullScreen = false, const FrameDrawer& drawFrame = drawIntroFrame);
