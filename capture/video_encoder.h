// The picture stream of a recording: the encoder and its settings for the file type, and what
// the file says about the picture's colours.
#pragma once

#include "capture/container_formats.h"
#include "capture/encoded_stream.h"

#include <string>

class VideoEncoder {
public:
    // Adds the stream to the file and opens its encoder. Empty on success, else the reason.
    std::string open(AVFormatContext* format, const ContainerFormat& container, int width, int height,
                     FrameRate fps);
    EncodedStream& stream() { return stream_; }

private:
    EncodedStream stream_;
};
