// One output stream of a recording, as FFmpeg's own muxing example keeps it: the encoder, the
// stream in the file, the frame handed to the encoder and the next time stamp.
#pragma once

#include <cstdint>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

struct EncodedStream {
    EncodedStream() = default;
    ~EncodedStream();
    EncodedStream(const EncodedStream&) = delete;
    EncodedStream& operator=(const EncodedStream&) = delete;

    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;   // the encoder's input, reused for every frame
    std::int64_t nextPts = 0;   // in the codec's time base: frames for video, sample frames for sound
};

// Finds the encoder by name, makes its context and the stream in the file. The caller sets the
// context's fields and then calls openEncodedStream. Empty on success, else the reason.
std::string addEncodedStream(EncodedStream& stream, AVFormatContext* format, const char* encoderName);
// Opens the encoder with its private options ("key=value:key=value") and copies its parameters
// to the stream. Empty on success, else the reason.
std::string openEncodedStream(EncodedStream& stream, const char* options);

// libavutil's text for an error code.
std::string avErrorText(int code);
