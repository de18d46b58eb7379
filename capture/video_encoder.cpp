// The picture encoder's settings per file type, and the conversion of each frame.
#include "capture/video_encoder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

// One thread per `rowsPerThread` rows of the picture, at least one, at most one a core.
int threadsFor(int height, int rowsPerThread) {
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(height / rowsPerThread, 1, cores);
}

// Rows of picture per VP9 thread: at 640 x 480 one thread alone keeps up with the rendering,
// and waking helpers for each frame's few rows costs more CPU and time than they save.
constexpr int rowsPerVp9Thread = 540;

// x264: CRF 18 is visually lossless for this scene; veryfast keeps encoding well ahead of
// rendering. Both lossy encoders start a keyframe at least every `keyframeEvery` frames, so that
// a player seeks quickly; x264's groups of pictures are closed and hold 2 B-frames, as video
// sites ask for (its preset has 3). VP9 in its real-time mode at a constant quality, at its fastest speed (8: this
// scene's flat colours and thin lines lose no more there than at 6), its rows in parallel and as
// many tile columns as the width allows (libvpx keeps each at least 256 pixels wide), on a
// thread per rowsPerVp9Thread rows. FFV1 version 3 in slices (coded in parallel, with their own
// checksums), Golomb-Rice coded: less CPU than the range coder, for somewhat larger files.
std::string encoderOptions(const ContainerFormat& container, int height, int keyframeEvery) {
    const std::string name = container.videoEncoder;
    const std::string keyframes = ":g=" + std::to_string(keyframeEvery);
    if (name == "libx264") return "preset=veryfast:crf=18:bf=2:flags=+cgop" + keyframes;
    if (name == "libvpx-vp9")
        return "deadline=realtime:cpu-used=8:row-mt=1:tile-columns=6:crf=30:b=0:threads=" +
               std::to_string(threadsFor(height, rowsPerVp9Thread)) + keyframes;
    return "level=3:slices=16:slicecrc=1";
}

// Rows per slice of the conversion: thinner slices cost more in waking threads than they save.
constexpr int rowsPerConversionThread = 120;

// BGRA to `pixels` with bilinear filtering, in slices on several cores: the same bytes as on
// one thread, and at 4K a conversion on one thread alone takes longer than the encoding. The
// render is sRGB, whose primaries are BT.709's: BT.709's matrix at every size, to limited range.
SwsContext* converter(int width, int height, AVPixelFormat pixels) {
    const int threads = threadsFor(height, rowsPerConversionThread);
    SwsContext* scale = sws_alloc_context();
    if (!scale) return nullptr;
    if (av_opt_set_int(scale, "srcw", width, 0) < 0 || av_opt_set_int(scale, "srch", height, 0) < 0 ||
        av_opt_set_int(scale, "src_format", AV_PIX_FMT_BGRA, 0) < 0 || av_opt_set_int(scale, "dstw", width, 0) < 0 ||
        av_opt_set_int(scale, "dsth", height, 0) < 0 || av_opt_set_int(scale, "dst_format", pixels, 0) < 0 ||
        av_opt_set_int(scale, "sws_flags", SWS_BILINEAR, 0) < 0 || av_opt_set_int(scale, "threads", threads, 0) < 0 ||
        sws_init_context(scale, nullptr, nullptr) < 0) {
        sws_freeContext(scale);
        return nullptr;
    }
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    if (sws_setColorspaceDetails(scale, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16) < 0) {
        sws_freeContext(scale);
        return nullptr;
    }
    return scale;
}

}  // namespace

VideoEncoder::~VideoEncoder() {
    sws_freeContext(scale_);
    av_frame_free(&source_);
}

std::string VideoEncoder::open(AVFormatContext* format, const ContainerFormat& container, int width, int height,
                               FrameRate fps) {
    if (std::string problem = addEncodedStream(stream_, format, container.videoEncoder); !problem.empty())
        return problem;
    AVCodecContext* codec = stream_.codec;
    codec->width = width;
    codec->height = height;
    codec->time_base = {fps.den, fps.num};
    codec->framerate = {fps.num, fps.den};
    codec->pix_fmt = container.pixels;
    codec->thread_count = 0;  // as many as the encoder finds useful
    // What the picture is, for players that manage colour: the render's sRGB has BT.709's
    // primaries; the .mkv keeps its pixels as they are.
    codec->color_primaries = AVCOL_PRI_BT709;
    if (container.pixels == AV_PIX_FMT_YUV420P) {
        codec->colorspace = AVCOL_SPC_BT709;
        codec->color_trc = AVCOL_TRC_BT709;
        codec->color_range = AVCOL_RANGE_MPEG;
        scale_ = converter(width, height, container.pixels);
        if (!scale_) return "cannot convert the frames to " + std::string(av_get_pix_fmt_name(container.pixels));
    } else {
        codec->colorspace = AVCOL_SPC_RGB;
        codec->color_trc = AVCOL_TRC_IEC61966_2_1;
        codec->color_range = AVCOL_RANGE_JPEG;
    }
    // Half a second of frames, rounded down.
    const std::string options = encoderOptions(container, height, std::max(1, fps.num / (2 * fps.den)));
    if (std::string problem = openEncodedStream(stream_, options.c_str()); !problem.empty()) return problem;
    stream_.stream->avg_frame_rate = {fps.num, fps.den};
    stream_.stream->r_frame_rate = {fps.num, fps.den};

    if (scale_) {
        // The read-back frame, described once; convert points it at each frame's pixels.
        source_ = av_frame_alloc();
        if (!source_) return "out of memory";
        source_->format = AV_PIX_FMT_BGRA;
        source_->width = width;
        source_->height = height;
    }
    return {};
}

AVFrame* VideoEncoder::newFrame() const {
    AVFrame* frame = av_frame_alloc();
    if (!frame) return nullptr;
    frame->format = stream_.codec->pix_fmt;
    frame->width = stream_.codec->width;
    frame->height = stream_.codec->height;
    if (av_frame_get_buffer(frame, 0) < 0) av_frame_free(&frame);
    return frame;
}

std::string VideoEncoder::convert(const std::uint8_t* bgraBottomUp, AVFrame* frame) {
    // The encoder may still hold this frame from before.
    if (const int writable = av_frame_make_writable(frame); writable < 0) return avErrorText(writable);
    const int width = frame->width, height = frame->height;
    const int rowBytes = width * 4;
    // The top row is the last one read back; a negative stride walks the rows top down.
    const std::uint8_t* topRow = bgraBottomUp + std::size_t(height - 1) * rowBytes;
    if (scale_) {
        source_->data[0] = const_cast<std::uint8_t*>(topRow);
        source_->linesize[0] = -rowBytes;
        const int scaled = sws_scale_frame(scale_, frame, source_);
        if (scaled < 0) return "cannot convert a frame: " + avErrorText(scaled);
    } else {
        for (int y = 0; y < height; ++y)
            std::memcpy(frame->data[0] + std::size_t(y) * frame->linesize[0], topRow - std::size_t(y) * rowBytes,
                        std::size_t(rowBytes));
    }
    frame->pts = stream_.nextPts++;
    return {};
}
