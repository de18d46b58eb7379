// Recording the intro to a video file, frame by frame, with its music in lockstep.
#pragma once

#include "options/capture_settings.h"

// Renders every frame offscreen at its own intro time from settings.start on, mixes exactly its
// share of the music and encodes both into settings.file (through a temporary file beside it,
// renamed at the end). A recording of the whole first pass fades out as --once does. Progress
// (the run-up to a later start, then the frames) and a summary on standard error. Returns 0 when
// done; 1 after a fault, with a line on standard error naming the file and the reason; 2 for
// settings captureSettingsProblem refuses, or a start at or after the end of the first pass
// without a length; 128 + the signal after a first SIGINT or SIGTERM, which ends the file with
// the last whole frame (a second one ends the process at once, removes the temporary file and
// says so).
int recordIntro(const CaptureSettings& settings);
