// The temporary file: mkstemp's unique name, unlinked at once, read back through its descriptor.
#include "platform/process/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

std::string nameTemplate() {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/glTEMP-XXXXXX.tmp";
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

std::FILE* writePrivateTempFile(const void* bytes, std::size_t count) {
    std::string path = nameTemplate();
    // mkostemps creates the name exclusively (never through a planted link) with mode 0600.
    const int file = mkostemps(path.data(), 4, O_CLOEXEC);
    if (file < 0) return nullptr;
    unlink(path.c_str());
    writeAll(file, static_cast<const char*>(bytes), count);
    std::FILE* stream = lseek(file, 0, SEEK_SET) == 0 ? fdopen(file, "rb") : nullptr;
    if (!stream) close(file);
    return stream;
}

}  // namespace platform
