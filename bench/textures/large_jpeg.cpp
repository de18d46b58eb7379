// The large JPEG is made here rather than kept: 20 megapixels of noise would be megabytes.
#include "large_jpeg.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <random>
#include <stdexcept>

namespace bench {

// Builds a synthetic picture as the benchmarks' JPEG input, and measures what a piece of work adds
// to a process's peak memory. The generator's seed is fixed, so each run compresses the same
// pixels. For the memory figure, two forked children each read the bytes, one of them also runs
// the step, and their peaks are subtracted.
std::vector<std::uint8_t> largeJpeg() {
    std::vector<std::uint8_t> rgb(std::size_t(largeJpegWidth) * largeJpegHeight * 3);
    std::mt19937 random(2004);
    for (int y = 0; y < largeJpegHeight; ++y)
        for (int x = 0; x < largeJpegWidth; ++x) {
            std::uint8_t* pixel = &rgb[(std::size_t(y) * largeJpegWidth + x) * 3];
            const unsigned noise = random() % 24;
            // The gradient ends at 199 (5471 * 200 / 5472) and the noise at 23, so the sum, at
            // most 222, fits a byte.
            pixel[0] = std::uint8_t(x * 200 / largeJpegWidth + noise);
            pixel[1] = std::uint8_t(y * 200 / largeJpegHeight + noise);
            pixel[2] = std::uint8_t((x + y) % 256 / 2 + noise);
        }
    tjhandle encoder = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int failed = tjCompress2(encoder, rgb.data(), largeJpegWidth, 0, largeJpegHeight, TJPF_RGB, &jpeg, &size,
                                   TJSAMP_420, 90, 0);
    tjDestroy(encoder);
    if (failed) throw std::runtime_error("cannot encode the large JPEG");
    std::vector<std::uint8_t> bytes(jpeg, jpeg + size);
    tjFree(jpeg);
    return bytes;
}

namespace {

long childPeakBytes(const std::function<void()>& step) {
    const pid_t child = fork();
    if (child == 0) {
        step();
        // _exit skips the exit handlers and the stdio flush, which would otherwise act on state
        // copied from the parent.
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
    return usage.ru_maxrss * 1024L;  // kilobytes
}

}  // namespace

long peakBytesAbove(const std::vector<std::uint8_t>& bytes, const std::function<void()>& step) {
    const auto readBytes = [&bytes] {
        volatile std::uint8_t sum = 0;
        for (std::uint8_t byte : bytes) sum = sum + byte;
    };
    // What a child inherits from the parent counts in its peak, in both children alike, so the
    // subtraction cancels it.
    const long baseline = childPeakBytes(readBytes);
    return childPeakBytes([&] {
               readBytes();
               step();
           }) -
           baseline;
}

}  // namespace bench
