// JPEG through TurboJPEG: scaled in the DCT, straight into the target's byte order and row order.
#include "platform/pictures/picture.h"

#include <turbojpeg.h>

#include <climits>
#include <memory>

namespace platform {
namespace {

struct TurboJpegCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

}  // namespace

bool decodeJpeg(const std::uint8_t* bytes, std::size_t count, int scaleDenominator, const PixelTarget& target) {
    if (count > ULONG_MAX) return false;
    const std::unique_ptr<void, TurboJpegCloser> decoder(tjInitDecompress());
    if (!decoder) return false;
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    if (tjDecompressHeader3(decoder.get(), bytes, static_cast<unsigned long>(count), &width, &height, &subsampling,
                            &colourSpace) != 0)
        return false;
    const tjscalingfactor scale{1, scaleDenominator};
    if (TJSCALED(width, scale) != target.width || TJSCALED(height, scale) != target.height) return false;
    // Bounded scans: a progressive file of thousands of tiny scans would otherwise take minutes.
    const int flags = TJFLAG_LIMITSCANS | (target.bottomUp ? TJFLAG_BOTTOMUP : 0);
    // Asking for the scaled size is how TurboJPEG is told the scale.
    if (tjDecompress2(decoder.get(), bytes, static_cast<unsigned long>(count), target.pixels, target.width,
                      target.width * 4, target.height, TJPF_BGRA, flags) == 0)
        return true;
    // A warning (data cut short, say) still leaves a whole picture: what arrived, the rest grey.
    return tjGetErrorCode(decoder.get()) == TJERR_WARNING;
}

}  // namespace platform
