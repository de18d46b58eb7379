// The 20-megapixel JPEG of the large-picture benchmarks, and the peak memory of a step.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace bench {

constexpr int largeJpegWidth = 5472, largeJpegHeight = 3648;  // a 20-megapixel camera's frame

// A photo-like JPEG (gradients and noise, 4:2:0, quality 90) through TurboJPEG.
std::vector<std::uint8_t> largeJpeg();

// Peak resident memory, in bytes, of a child process that runs step, above that of a child
// that only reads the same bytes.
long peakBytesAbove(const std::vector<std::uint8_t>& bytes, const std::function<void()>& step);

}  // namespace bench
