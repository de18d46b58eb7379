// CaptureDriver: the libmikmod output driver of the recorder. It has no device and no clock:
// the recorder asks for a number of sample frames, calls MikMod_Update, and the driver's Update
// has the library's mixer render exactly that many into the recorder's buffer.
#pragma once

#include <cstddef>

#include <mikmod.h>

extern MDRIVER CaptureDriver;

// The library's 1-based number of CaptureDriver for md_device, 0 while it is not registered.
UWORD CaptureDriver_Ordinal();

// The next Update mixes bytes (a whole number of sample frames) to destination; until then
// the request waits. Called between library calls, never from inside one.
void CaptureDriver_RequestMix(void* destination, std::size_t bytes);
// Bytes the last Update mixed into the requested destination; 0 while a request waits.
std::size_t CaptureDriver_BytesMixed();
