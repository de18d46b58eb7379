// The intro from start to end: start-up, the main loop, shutdown. Returns the exit code.
#pragma once

// Full screen: the window covers the desktop, the scene in 4:3 between black bars.
int runIntro(bool fullScreen = false);
