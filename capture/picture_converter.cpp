// The conversion of each frame, with swscale where the format changes.
#include "capture/picture_converter.h"

#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

// BGRA to `pixels` with bilinear filtering, to limited range, on the calling thread alone:
// several frames convert at once, each on its own thread.
SwsContext* converter(int width, int height, AVPixelFormat pixels) {
    SwsContext* scale = sws_alloc_context();
    if (!scale) return nullptr;
    // sws_getCoefficients takes AVColorSpace's numbers.
    const int* matrix = sws_getCoefficients(pictureMatrix);
    if (av_opt_set_int(scale, "srcw", width, 0) < 0 || av_opt_set_int(scale, "srch", height, 0) < 0 ||
        av_opt_set_int(scale, "src_format", AV_PIX_FMT_BGRA, 0) < 0 || av_opt_set_int(scale, "dstw", width, 0) < 0 ||
        av_opt_set_int(scale, "dsth", height, 0) < 0 || av_opt_set_int(scale, "dst_format", pixels, 0) < 0 ||
        av_opt_set_int(scale, "sws_flags", SWS_BILINEAR, 0) < 0 || sws_init_context(scale, nullptr, nullptr) < 0 ||
        sws_setColorspaceDetails(scale, matrix, 1, matrix, 0, 0, 1 << 16, 1 << 16) < 0) {
        sws_freeContext(scale);
        return nullptr;
    }
    return scale;
}

}  // namespace

PictureConverter::~PictureConverter() {
    sws_freeContext(scale_);
    av_frame_free(&source_);
}

std::string PictureConverter::open(int width, int height, AVPixelFormat pixels) {
    width_ = width;
    height_ = height;
    pixels_ = pixels;
    if (pixels != AV_PIX_FMT_YUV420P) return {};
    scale_ = converter(width, height, pixels);
    if (!scale_) return "cannot convert the frames to " + std::string(av_get_pix_fmt_name(pixels));
    // The read-back frame, described once; convert points it at each frame's pixels.
    source_ = av_frame_alloc();
    if (!source_) return "out of memory";
    source_->format = AV_PIX_FMT_BGRA;
    source_->width = width;
    source_->height = height;
    return {};
}

AVFrame* PictureConverter::newPicture() const {
    AVFrame* picture = av_frame_alloc();
    if (!picture) return nullptr;
    picture->format = pixels_;
    picture->width = width_;
    picture->height = height_;
    if (av_frame_get_buffer(picture, 0) < 0) av_frame_free(&picture);
    return picture;
}

std::string PictureConverter::convert(const std::uint8_t* bgraBottomUp, AVFrame* picture) {
    // The encoder may still hold this picture from before.
    if (const int writable = av_frame_make_writable(picture); writable < 0) return "out of memory";
    const int rowBytes = width_ * 4;
    // The top row is the last one read back; a negative stride walks the rows top down.
    const std::uint8_t* topRow = bgraBottomUp + std::size_t(height_ - 1) * rowBytes;
    if (scale_) {
        source_->data[0] = const_cast<std::uint8_t*>(topRow);
        source_->linesize[0] = -rowBytes;
        const int scaled = sws_scale_frame(scale_, picture, source_);
        if (scaled < 0) return "cannot convert a frame";
        return {};
    }
    for (int y = 0; y < height_; ++y)
        std::memcpy(picture->data[0] + std::size_t(y) * picture->linesize[0], topRow - std::size_t(y) * rowBytes,
                    std::size_t(rowBytes));
    return {};
}
