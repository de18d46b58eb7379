// Recording the intro to a video file, frame by frame, with its music in lockstep.
#pragma once

#include "options/capture_settings.h"

// Renders every frame offscreen at its own intro time, mixes exactly its share of the music and
// encodes both into settings.file (through a temporary file beside it, renamed at the end).
// Progress and a summary on standard error. Returns 0 when done; 1 after a fault, with a line
// on standard error naming the file and the reason; 2 for settings captureSettingsProblem
// refuses; 128 + the signal after SIGINT or SIGTERM, with the temporary file removed.
int recordIntro(const CaptureSettings& settings);
