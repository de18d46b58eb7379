// The temporary file beside the target and the libavformat output context over its descriptor.
#include "capture/output_file.h"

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

char unfinishedPath[4096] = {};  // the temporary file in progress, read by signal handlers

// Copied with the stop signals held back, so no handler sees half a path.
void noteUnfinished(const std::string& path) {
    sigset_t stops, previous;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &stops, &previous);
    const std::size_t length = path.size() < sizeof unfinishedPath ? path.size() : 0;
    path.copy(unfinishedPath, length);
    unfinishedPath[length] = '\0';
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

// The mode a file made by open(..., 0666) would get; mkstemp makes 0600.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void removeUnfinishedRecording() noexcept {
    if (unfinishedPath[0] != '\0') ::unlink(unfinishedPath);
}

bool OutputFile::create(const std::string& file) {
    discard();
    file_ = file;
    error_.clear();
    // Hidden and beside the target, so the rename stays on one filesystem; the extension stays
    // last so the name still says what the file is.
    const std::size_t slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
    const std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = name.find_last_of('.');
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    std::string pattern = folder + "." + name + ".XXXXXX" + extension;
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    descriptor_ = ::mkostemps(path.data(), int(extension.size()), O_CLOEXEC);
    if (descriptor_ < 0) return fail("cannot create a file in " + folderOf(file) + ": " + std::strerror(errno));
    temporaryPath_ = path.data();
    noteUnfinished(temporaryPath_);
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
    if (::rename(temporaryPath_.c_str(), file_.c_str()) != 0)
        return fail(std::string("cannot rename ") + temporaryPath_ + " to it: " + std::strerror(errno));
    noteUnfinished({});
    temporaryPath_.clear();
    return true;
}

void OutputFile::discard() {
    closeIo();
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
    noteUnfinished({});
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
