// The picture stream of a recording: frames read back from GL, converted to what the encoder
// takes, one time stamp per frame, for the writer to encode.
#pragma once

#include "capture/container_formats.h"
#include "capture/encoded_stream.h"

#include <cstdint>
#include <string>

struct SwsContext;

class VideoEncoder {
public:
    VideoEncoder() = default;
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Adds the stream to the file and opens its encoder. Empty on success, else the reason.
    std::string open(AVFormatContext* format, const ContainerFormat& container, int width, int height,
                     FrameRate fps);
    // A frame for convert, of the encoder's size and format; nullptr when out of memory. The
    // caller frees it (av_frame_free).
    AVFrame* newFrame() const;
    // Fills `frame` (from newFrame) from a width x height frame of bytes B, G, R, A, rows bottom up
    // as glReadPixels gives them, and stamps it with the next frame number: frames are converted
    // in their order.
    std::string convert(const std::uint8_t* bgraBottomUp, AVFrame* frame);

    EncodedStream& stream() { return stream_; }

private:
    EncodedStream stream_;
    SwsContext* scale_ = nullptr;  // only when the encoder takes another pixel format
    AVFrame* source_ = nullptr;    // with scale_: the read-back frame, as swscale takes it
};
