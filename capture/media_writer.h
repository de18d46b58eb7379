// The video file of a recording: the container with one picture and one sound stream, written
// through the recording's temporary file.
#pragma once

#include "capture/container_formats.h"
#include "capture/sound_encoder.h"
#include "capture/video_encoder.h"

#include <cstddef>
#include <cstdint>
#include <string>

class OutputFile;

class MediaWriter {
public:
    MediaWriter() = default;
    ~MediaWriter();
    MediaWriter(const MediaWriter&) = delete;
    MediaWriter& operator=(const MediaWriter&) = delete;

    // Sets up both streams and writes the file's header. Each call below returns empty on
    // success, else the reason.
    std::string open(OutputFile& file, const ContainerFormat& container, int width, int height, int fps);
    // A frame to convert into (see VideoEncoder::newFrame) ...
    AVFrame* newPictureFrame() const { return video_.newFrame(); }
    // ... one read-back frame converted into it (see VideoEncoder::convert) ...
    std::string convertFrame(const std::uint8_t* bgraBottomUp, AVFrame* picture);
    // ... and encoded, the converted frames in their order.
    std::string encodeFrame(const AVFrame* picture);
    // The sound of the frames so far: interleaved 16-bit left/right at 44,100 Hz.
    std::string writeSound(const std::int16_t* samples, std::size_t frames);
    // Drains both encoders and writes the file's trailer.
    std::string finish();

private:
    std::string encode(EncodedStream& stream, const AVFrame* frame);
    std::string ioProblem() const;

    AVFormatContext* format_ = nullptr;
    AVPacket* packet_ = nullptr;
    VideoEncoder video_;
    SoundEncoder sound_;
    SoundEncoder::EncodeFrame encodeSound_;
};
