// The temporary file on Windows: a new file of a random name in the user's temporary folder,
// opened with no sharing and deleted by the system when it is closed (or the process ends).
// rand_s, the system's random numbers, is declared only when this comes before any header.
#define _CRT_RAND_S
#include "platform/process/temp_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

// Names glTEMP-<8 hex digits>.tmp in the folder GetTempPath gives (TMP, TEMP, the profile's).
std::string randomName() {
    char folder[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof folder, folder);
    unsigned int number = 0;
    if (length == 0 || length > MAX_PATH || rand_s(&number) != 0) return {};
    char name[32];
    std::snprintf(name, sizeof name, "glTEMP-%08x.tmp", number);
    return std::string(folder, length) + name;
}

// CREATE_NEW never opens what is there already, a link included; sharing 0 keeps every other
// opener out while the file lives.
HANDLE createPrivateFile() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = randomName();
        if (path.empty()) return INVALID_HANDLE_VALUE;
        const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE |
                                            FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

void writeAll(HANDLE file, const char* bytes, std::size_t count) {
    while (count > 0) {
        DWORD written = 0;
        const DWORD piece = count > 0x40000000u ? 0x40000000u : DWORD(count);
        if (!WriteFile(file, bytes, piece, &written, nullptr) || written == 0) return;
        bytes += written;
        count -= written;
    }
}

}  // namespace

std::FILE* writePrivateTempFile(const void* bytes, std::size_t count) {
    const HANDLE file = createPrivateFile();
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    writeAll(file, static_cast<const char*>(bytes), count);
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) != 0) {
        CloseHandle(file);
        return nullptr;
    }
    // The descriptor and then the stream own the handle: fclose closes it, and the file goes.
    const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = _fdopen(descriptor, "rb");
    if (!stream) _close(descriptor);
    return stream;
}

}  // namespace platform
