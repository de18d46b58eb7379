// Temporary names: ".NAME.PID-XXXXXX.EXT"; the extension one of the recorder's.
#include "capture/temporary_names.h"

#include "options/capture_settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds the name of a recording's temporary file, and takes such names apart again to find and
// delete old ones. temporaryNamePattern and temporaryOwner are two halves of one format: the maker
// puts the process number and a random part just before the extension, and the parser works back
// from the end of the name, so a change to one must be matched in the other. The clean-up scan
// gets the owner from the name, checks the file and its process, and lets isLeftOver decide by
// age.
constexpr std::size_t randomLength = 6;
constexpr std::time_t hour = 3600, day = 24 * hour;

std::string extensionOf(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? "" : name.substr(dot);
}

// In UTF-8 the second and later bytes of a character have the form 10xxxxxx: 0xA9, the second byte
// of é, gives 0x80 here, while its first byte 0xC3 gives 0xC0.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// For film.mp4, process 1234 and a limit of 255 the tail takes 16 bytes and the leading dot one,
// so up to 238 bytes of the name are kept and the result is .film.mp4.1234-XXXXXX.mp4.
std::string temporaryNamePattern(const std::string& name, pid_t pid, std::size_t nameMax) {
    const std::string extension = extensionOf(name);
    const std::string tail = "." + std::to_string(pid) + "-" + std::string(randomLength, 'X') + extension;
    // Cut where a character starts, never inside one.
    std::size_t length = std::min(name.size(), nameMax > tail.size() + 1 ? nameMax - tail.size() - 1 : 0);
    while (length > 0 && length < name.size() && isContinuationByte(name[length])) --length;
    const std::string kept = name.substr(0, length);
    return "." + kept + tail;
}

pid_t temporaryOwner(const std::string& name) {
    const std::string extension = extensionOf(name);
    if (name.size() < 2 || name[0] != '.' || !videoFileTypeOf(name)) return 0;
    // A name too short for the random part wraps round to a huge value, which the next test
    // refuses. In .film.mp4.1234-Ab12Cd.mp4 this is 25 - 4 - 6 - 1 = 14, the dash.
    const std::size_t dash = name.size() - extension.size() - randomLength - 1;
    if (dash >= name.size() || name[dash] != '-') return 0;
    for (std::size_t i = dash + 1; i < dash + 1 + randomLength; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return 0;  // what mkostemps puts there
    const std::size_t dot = name.find_last_of('.', dash);
    if (dot == std::string::npos || dot == 0) return 0;
    const std::string pid = name.substr(dot + 1, dash - dot - 1);
    // Nine digits fit a 32-bit pid_t. A process number of 0 comes out as "not ours" too, so kill
    // is never called with 0, which would mean the whole process group.
    if (!allDigits(pid) || pid.size() > 9) return 0;
    return pid_t(std::atol(pid.c_str()));
}

bool isLeftOver(std::time_t written, std::time_t now, bool ownerRunning) {
    const std::time_t idle = now - written;
    // A day overrules a running owner, because the number may by then belong to another process. A
    // time stamp in the future gives a negative idle time and keeps the file.
    return idle >= day || (idle >= hour && !ownerRunning);
}

void removeLeftOverTemporaries(const std::string& folder) {
    DIR* entries = ::opendir(folder.c_str());
    if (!entries) return;  // creating the temporary will say what is wrong with the folder
    const int folderDescriptor = ::dirfd(entries);
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        const pid_t owner = temporaryOwner(name);
        if (owner == 0) continue;
        struct stat status {};
        // Links are not followed, so a symbolic link with a matching name fails the regular-file
        // test below and stays.
        if (::fstatat(folderDescriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(status.st_mode) || status.st_uid != ::getuid()) continue;
        // Signal 0 delivers nothing and only asks whether the process exists; EPERM means that it
        // does, under another user.
        const bool running = ::kill(owner, 0) == 0 || errno == EPERM;
        if (isLeftOver(status.st_mtime, now, running)) ::unlinkat(folderDescriptor, name.c_str(), 0);
    }
    ::closedir(entries);
}
