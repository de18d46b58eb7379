// The intro from start to end: start-up, the main loop, shutdown. Returns the exit code.
#pragma once

int runIntro();
