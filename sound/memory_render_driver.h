// MemoryRenderDriver: a libmikmod output driver with no device and no clock. Its user asks for a
// number of sample frames and calls MikMod_Update; the driver's Update has the library's mixer
// render exactly that many into the user's memory. The recorder's lockstep mix and the reference
// renderings of tests, tools and benchmarks go through it.
#pragma once

#include <cstddef>

#include <mikmod.h>

extern MDRIVER MemoryRenderDriver;

// Registers the driver (once) and initialises libmikmod on it with md_mixfreq and md_mode as
// they are set. The driver is present only while this selects it, so an initialisation that
// detects its driver (md_device 0) never takes it; md_device is left as it was found. true on
// success, else MikMod_errno says why.
bool MemoryRender_Init();

// The next Update mixes bytes (a whole number of sample frames) to destination; until then
// the request waits. Called between library calls, never from inside one.
void MemoryRender_RequestMix(void* destination, std::size_t bytes);
// Bytes the last Update mixed into the requested destination; 0 while a request waits.
std::size_t MemoryRender_BytesMixed();
