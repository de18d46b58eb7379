// Standard streams on Windows: the parent's console for a windowed program, as Windows programs take it: attached when the
// parent has one (which also brings its Ctrl-C, platform/process/stop_signal_delivery.h), and
// standard output and error, unless the program was given a handle for them (a file or a
// pipe it was redirected to), put on that console.
#include "platform/process/standard_streams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace platform {
namespace {

bool handleGiven(DWORD stream) { return GetFileType(GetStdHandle(stream)) != FILE_TYPE_UNKNOWN; }

// The stream's descriptor becomes one on the console. A C runtime that marks a standard stream
// started without a handle as closed (descriptor -2, as Wine's msvcrt does), and then neither
// writes nor reopens it, gets its descriptor back.
void putOnConsole(std::FILE* stream, int descriptor, DWORD standardHandle) {
    const HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return;
    const int opened = _open_osfhandle(reinterpret_cast<std::intptr_t>(console), _O_TEXT);
    if (opened < 0) {
        CloseHandle(console);
        return;
    }
    _dup2(opened, descriptor);
    _close(opened);
    SetStdHandle(standardHandle, reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
    if (_fileno(stream) < 0) stream->_file = descriptor;
}

}  // namespace

void setUpStandardStreams() {
    const bool output = handleGiven(STD_OUTPUT_HANDLE);
    const bool error = handleGiven(STD_ERROR_HANDLE);
    // Started from Explorer, or by a parent without a console, there is none to attach to; a
    // program attached already (Wine attaches a windowed child to its parent's) keeps it.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
    if (!output) putOnConsole(stdout, 1, STD_OUTPUT_HANDLE);
    if (!error) putOnConsole(stderr, 2, STD_ERROR_HANDLE);
}

}  // namespace platform
