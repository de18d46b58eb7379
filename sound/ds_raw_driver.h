// DsRawDriver: the libmikmod output driver that keeps a looping stream buffer of the sound device
// filled half a buffer ahead of its play cursor, in 20 ms fragments.
#pragma once

#include "platform/sound_output/sound_device.h"

#include <cstdint>

#include <mikmod.h>

extern MDRIVER DsRawDriver;

// Setters, called before the library is initialised.
void DsRaw_SetWindow(platform::CooperativeWindow window);  // for the cooperative level
void DsRaw_SetBufferFragments(std::int32_t count);         // stream buffer length; 42 when count <= 0

// The output's place in the mix, for the main thread between library calls: the sample frames
// of the mix since output started (PlayStart), skipped ones included, that the device has played
// (those mixed less those still waiting in the buffer).
std::int64_t DsRaw_PlayedFrames();
// The next Update moves the mix on by about frames (to a fragment) that are never heard, and
// DsRaw_PlayedFrames with it. Frames of 0 or fewer ask for nothing.
void DsRaw_Skip(std::int64_t frames);
// The mix fades out to silence (sound/fade_out.h) at endFrame, until Exit.
void DsRaw_SetFadeOut(std::int64_t endFrame);

// Driver entries, reached through DsRawDriver. The library holds its own locks while it calls
// them, so they call only VC_* and the sound device, never MikMod_* or Player_*.
BOOL DsRaw_IsPresent();  // 1: the default output can be opened
int DsRaw_Init();        // 0 on success
void DsRaw_Exit();
int DsRaw_Reset();       // 1; the library never calls it here
int DsRaw_PlayStart();   // the mixer's start result
void DsRaw_PlayStop();
// Reconnects a lost output first and skips what DsRaw_Skip asked for, then mixes one fragment
// while the caller keeps pace; a caller behind catches up.
void DsRaw_Update();
