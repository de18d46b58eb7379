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
    // The next frame: its picture (as PictureConverter makes it for the container's encoder),
    // stamped here with its frame number, and its share of the sound, `sampleFrames` interleaved
    // 16-bit left/right at 44,100 Hz.
    std::string writeFrame(AVFrame* picture, const std::int16_t* samples, std::size_t sampleFrames);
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
