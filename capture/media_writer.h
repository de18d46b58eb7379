// The video file of a recording: the container with one picture and one sound stream, written
// through the recording's temporary file. The writer takes each stream's next frame from its
// converter and encodes it, the two streams in the order of their times, as FFmpeg's own muxing
// example does.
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
    std::string open(OutputFile& file, const ContainerFormat& container, int width, int height, FrameRate fps);
    // A frame to convert into (see VideoEncoder::newFrame) ...
    AVFrame* newPictureFrame() const { return video_.newFrame(); }
    // ... one read-back frame converted into it (see VideoEncoder::convert) ...
    std::string convertPicture(const std::uint8_t* bgraBottomUp, AVFrame* picture);
    // ... and written with its share of the sound, `sampleFrames` interleaved 16-bit left/right at
    // 44,100 Hz; the converted frames in their order.
    std::string writeFrame(const AVFrame* picture, const std::int16_t* samples, std::size_t sampleFrames);
    // The rest of the sound, both encoders drained and the file's trailer.
    std::string finish();

private:
    // Encodes the sound frames ready before `picture`, then the picture; without one, every sound
    // frame ready.
    std::string writeInTimeOrder(const AVFrame* picture);
    // Sends one frame (nullptr: the end of the stream) and writes every packet the encoder gives.
    std::string write(EncodedStream& stream, const AVFrame* frame);
    std::string ioProblem() const;

    AVFormatContext* format_ = nullptr;
    AVPacket* packet_ = nullptr;
    VideoEncoder video_;
    SoundEncoder sound_;
};
