// The temporary file beside the target and the libavformat output context over its descriptor.
#include "capture/output_file.h"

#include "capture/temporary_names.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace {

constexpr int ioBufferBytes = 1 << 16;
constexpr std::size_t defaultNameMax = 255;  // where the folder does not say
constexpr int maxLinkHops = 40;              // as the kernel follows them

// The temporary file in progress and what to say if it is abandoned, read by signal handlers.
char unfinishedPath[4096] = {};
char abandonedMessage[4096 + 128] = {};

void copyInto(char* to, std::size_t room, const std::string& text) {
    const std::size_t length = text.size() < room ? text.size() : 0;
    text.copy(to, length);
    to[length] = '\0';
}

// Copied with the stop signals held back, so no handler sees half a path.
void noteUnfinished(const std::string& path, const std::string& message) {
    sigset_t stops, previous;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &stops, &previous);
    copyInto(unfinishedPath, sizeof unfinishedPath, path);
    copyInto(abandonedMessage, sizeof abandonedMessage, message);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// Whole writes or an error: libavformat keeps a failed write (a full disk) in the context.
int writeToDescriptor(void* opaque, std::uint8_t* bytes, int size) {
    const int descriptor = *static_cast<int*>(opaque);
    for (int done = 0; done < size;) {
        const ssize_t written = ::write(descriptor, bytes + done, std::size_t(size - done));
        if (written < 0) {
            if (errno == EINTR) continue;
            return AVERROR(errno);
        }
        done += int(written);
    }
    return size;
}

std::int64_t seekDescriptor(void* opaque, std::int64_t offset, int whence) {
    const int descriptor = *static_cast<int*>(opaque);
    if (whence & AVSEEK_SIZE) {
        struct stat status {};
        return ::fstat(descriptor, &status) == 0 ? std::int64_t(status.st_size) : AVERROR(errno);
    }
    const off_t position = ::lseek(descriptor, off_t(offset), whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : std::int64_t(position);
}

std::string folderOf(const std::string& file) {
    const std::size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

// The file a chain of symbolic links ends in (a link's relative target taken from the link's
// folder), or the name itself when it is not a link.
std::string linkTarget(std::string file) {
    for (int hops = 0; hops < maxLinkHops; ++hops) {
        char target[4096];
        const ssize_t length = ::readlink(file.c_str(), target, sizeof target - 1);
        if (length < 0) break;
        const std::string pointed(target, std::size_t(length));
        const std::size_t slash = file.find_last_of('/');
        file = pointed[0] == '/' || slash == std::string::npos ? pointed : file.substr(0, slash + 1) + pointed;
    }
    return file;
}

// The mode a file made by open(..., 0666) would get; mkstemp makes 0600.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void abandonUnfinishedRecording() noexcept {
    if (unfinishedPath[0] == '\0') return;
    ::unlink(unfinishedPath);
    const ssize_t written = ::write(STDERR_FILENO, abandonedMessage, std::strlen(abandonedMessage));
    (void)written;  // nothing more to do about it on the way out
}

bool OutputFile::create(const std::string& file) {
    discard();
    file_ = file;
    error_.clear();
    // A FILE that is a symbolic link stands for the file it points to: that one is replaced.
    target_ = linkTarget(file);
    // Hidden and beside the target, so the rename stays on one filesystem; the extension stays
    // last so the name still says what the file is.
    const std::size_t slash = target_.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
    const std::string name = target_.substr(slash == std::string::npos ? 0 : slash + 1);
    removeLeftOverTemporaries(folderOf(target_));
    const long nameMax = ::pathconf(folderOf(target_).c_str(), _PC_NAME_MAX);
    const std::string pattern =
        folder + temporaryNamePattern(name, ::getpid(), nameMax > 0 ? std::size_t(nameMax) : defaultNameMax);
    const std::size_t suffix = pattern.size() - pattern.find_last_of('X') - 1;
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    descriptor_ = ::mkostemps(path.data(), int(suffix), O_CLOEXEC);
    if (descriptor_ < 0) return fail("cannot create a file in " + folderOf(target_) + ": " + std::strerror(errno));
    temporaryPath_ = path.data();
    struct stat existing {};
    const bool oldFile = ::stat(target_.c_str(), &existing) == 0;
    noteUnfinished(temporaryPath_, "morvenhal: " + file_ + ": recording abandoned; " +
                                       (oldFile ? "the old file is kept\n" : "nothing written\n"));
    if (::fchmod(descriptor_, newFileMode()) != 0) return fail(std::string("cannot set its mode: ") + std::strerror(errno));

    auto* buffer = static_cast<unsigned char*>(av_malloc(ioBufferBytes));
    if (buffer) io_ = avio_alloc_context(buffer, ioBufferBytes, 1, &descriptor_, nullptr, writeToDescriptor, seekDescriptor);
    if (!io_) {
        av_free(buffer);
        return fail("out of memory");
    }
    return true;
}

bool OutputFile::commit() {
    avio_flush(io_);
    if (io_->error < 0) {
        char reason[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(io_->error, reason, sizeof reason);
        return fail(std::string("cannot write: ") + reason);
    }
    closeIo();
    if (::fsync(descriptor_) != 0) return fail(std::string("cannot write: ") + std::strerror(errno));
    const int closed = ::close(descriptor_);
    descriptor_ = -1;
    if (closed != 0) return fail(std::string("cannot write: ") + std::strerror(errno));
    if (::rename(temporaryPath_.c_str(), target_.c_str()) != 0)
        return fail(std::string("cannot rename ") + temporaryPath_ + " to it: " + std::strerror(errno));
    noteUnfinished({}, {});
    temporaryPath_.clear();
    return true;
}

void OutputFile::discard() {
    closeIo();
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
    noteUnfinished({}, {});
    temporaryPath_.clear();
}

bool OutputFile::fail(const std::string& reason) {
    error_ = file_ + ": " + reason;
    discard();
    return false;
}

void OutputFile::closeIo() {
    if (!io_) return;
    av_freep(&io_->buffer);
    avio_context_free(&io_);
}
