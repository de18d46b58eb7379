// A console of its own for a program under test, as a Command Prompt gives one to a program it
// starts: the program is started with no standard handles, so that whatever it prints reaches
// the console only if it attaches to it. Optionally sends the console's Ctrl-C once the
// program's window has shown. Then writes the console's text to this program's own standard
// output, and ends with the program's exit code (124 when it had to be ended).
//   console_host <seconds> [--ctrl-c-after-window <title>] <program> [argument...]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Windows' own quoting, which the program's C runtime undoes.
std::string quoted(const char* argument) {
    std::string text = "\"";
    int backslashes = 0;
    for (const char* c = argument; *c; ++c) {
        if (*c == '\\') {
            ++backslashes;
            continue;
        }
        text.append(std::size_t(*c == '"' ? 2 * backslashes + 1 : backslashes), '\\');
        backslashes = 0;
        text += *c;
    }
    text.append(std::size_t(2 * backslashes), '\\');
    return text + "\"";
}

// The host stays up through the Ctrl-C it sends to its console.
BOOL WINAPI keepRunning(DWORD) { return TRUE; }

bool windowShown(const char* title, HANDLE program, DWORD milliseconds) {
    for (DWORD waited = 0; waited < milliseconds; waited += 20) {
        if (FindWindowA(nullptr, title)) return true;
        if (WaitForSingleObject(program, 20) == WAIT_OBJECT_0) return false;
    }
    return false;
}

// The console's rows as text lines, trailing blanks and empty rows dropped.
std::string consoleText() {
    const HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console, &info)) return {};
    std::string text, row(std::size_t(info.dwSize.X), ' ');
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD read = 0;
        ReadConsoleOutputCharacterA(console, row.data(), DWORD(row.size()), COORD{0, y}, &read);
        const std::size_t end = row.find_last_not_of(' ', read ? read - 1 : 0);
        text += (end == std::string::npos ? std::string() : row.substr(0, end + 1)) + "\n";
    }
    CloseHandle(console);
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\n\n") == 0) text.pop_back();
    return text == "\n" ? std::string() : text;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 2;
    const char* title = nullptr;
    if (argc > 3 && std::strcmp(argv[2], "--ctrl-c-after-window") == 0) {
        title = argv[3];
        first = 4;
    }
    if (argc <= first) {
        std::fputs("usage: console_host <seconds> [--ctrl-c-after-window <title>] <program> [argument...]\n", stderr);
        return 2;
    }
    const DWORD limit = DWORD(std::atof(argv[1]) * 1000);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);

    FreeConsole();
    if (!AllocConsole()) {
        std::fprintf(stderr, "console_host: no console: error %lu\n", GetLastError());
        return 3;
    }
    SetConsoleCtrlHandler(keepRunning, TRUE);
    // Wide enough that no line of the program's wraps.
    const HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    SetConsoleScreenBufferSize(console, COORD{200, 500});
    CloseHandle(console);

    std::string command;
    for (int i = first; i < argc; ++i) command += (command.empty() ? "" : " ") + quoted(argv[i]);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;  // all three null: no standard handles at all
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "console_host: cannot start %s: error %lu\n", argv[first], GetLastError());
        return 3;
    }
    if (title) {
        if (!windowShown(title, process.hProcess, limit)) {
            std::fprintf(stderr, "console_host: no window \"%s\" appeared\n", title);
        } else {
            // The intro watches for stop requests once its first frames are up.
            Sleep(1000);
            GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
        }
    }
    DWORD code = 124;
    if (WaitForSingleObject(process.hProcess, limit) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    } else {
        TerminateProcess(process.hProcess, 124);
    }
    const std::string text = consoleText();
    DWORD written = 0;
    WriteFile(output, text.data(), DWORD(text.size()), &written, nullptr);
    return int(code);
}
