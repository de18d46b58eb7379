// POSIX files for the texture builder's temporary-file route.
#pragma once

#include <cstddef>

namespace platform {

// Writes the current directory, "/" and name into path, terminated. False, with path
// untouched, when the directory cannot be read or the whole does not fit in capacity chars.
bool pathInCurrentDirectory(const char* name, char* path, std::size_t capacity);

// Creates the file afresh, readable and writable by its owner only, and writes the bytes.
// A stale regular file of that name is removed first; anything else found there (a link,
// a directory) is left alone and the call fails, so a planted link is never followed.
// False only when the file could not be created; a short write leaves a short file.
bool writeNewPrivateFile(const char* path, const void* bytes, std::size_t count);

void deleteFile(const char* path);

}  // namespace platform
