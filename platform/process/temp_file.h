// A private temporary file for the texture builder's temporary-file route.
#pragma once

#include <cstddef>
#include <cstdio>

namespace platform {

// Writes the bytes into a new file of a unique name in $TMPDIR (or /tmp when it is unset),
// readable and writable by its owner only, and returns it open for reading from its first
// byte; nullptr when no such file can be made. The name is removed before this returns, so
// no other process can open the file, replace it or rename its own over it, and nothing is
// left behind whatever the caller does next; closing the file frees it. On Windows the file
// is in the user's temporary folder and keeps its name until it is closed, but it is open
// without sharing, so no other process can open it, and the system deletes it at the close
// however the process ends. A short write leaves a short file, as on a full disk.
std::FILE* writePrivateTempFile(const void* bytes, std::size_t count);

}  // namespace platform
