// POSIX files for the temporary-file route: a name in the current directory, created only
// by us and only for us.
#include "platform/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool pathInCurrentDirectory(const char* name, char* path, std::size_t capacity) {
    char directory[4096];
    if (!getcwd(directory, sizeof directory)) return false;
    const std::size_t directoryLength = std::strlen(directory);
    const std::size_t nameLength = std::strlen(name);
    if (directoryLength + 1 + nameLength + 1 > capacity) return false;
    std::memcpy(path, directory, directoryLength);
    path[directoryLength] = '/';
    std::memcpy(path + directoryLength + 1, name, nameLength + 1);
    return true;
}

namespace {

// O_EXCL refuses any existing name, links included, so nothing is ever opened through one.
int createExclusive(const char* path) {
    return open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

void writeAll(int file, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(file, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

}  // namespace

bool writeNewPrivateFile(const char* path, const void* bytes, std::size_t count) {
    int file = createExclusive(path);
    if (file < 0 && errno == EEXIST) {
        struct stat found;
        if (lstat(path, &found) != 0 || !S_ISREG(found.st_mode)) return false;
        if (unlink(path) != 0) return false;
        file = createExclusive(path);  // fails if someone planted the name again meanwhile
    }
    if (file < 0) return false;
    writeAll(file, static_cast<const char*>(bytes), count);
    close(file);
    return true;
}

void deleteFile(const char* path) { unlink(path); }

}  // namespace platform
