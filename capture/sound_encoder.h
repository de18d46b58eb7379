// The sound stream of a recording: the mixer's 16-bit stereo at 44,100 Hz, converted to the
// encoder's sample format and rate and queued, then handed out in the encoder's frames, stamped in
// sample frames, for the writer to encode.
#pragma once

#include "capture/container_formats.h"
#include "capture/encoded_stream.h"
#include "sound/intro_sound.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct SwrContext;
struct AVAudioFifo;

constexpr int mixRate = introSound::mixFreq;  // Hz
constexpr int mixChannels = introSound::stereo ? 2 : 1;

class SoundEncoder {
public:
    SoundEncoder() = default;
    ~SoundEncoder();
    SoundEncoder(const SoundEncoder&) = delete;
    SoundEncoder& operator=(const SoundEncoder&) = delete;

    // Adds the stream to the file and opens its encoder. Empty on success, else the reason.
    std::string open(AVFormatContext* format, const ContainerFormat& container);
    // Converts `frames` interleaved left/right sample frames into the queue. Empty on success.
    std::string push(const std::int16_t* samples, std::size_t frames);
    // After the last push: the resampler's tail joins the queue, and what is left of it after the
    // whole frames makes one last frame.
    std::string end();

    // Whether the queue holds the next frame: a whole one, or after end() any sample.
    bool frameReady() const;
    // The next frame, taken from the queue and stamped: with end(), the last one shorter, or
    // padded with silence for an encoder that takes no short frame. Valid until the next call;
    // nullptr when out of memory.
    const AVFrame* takeFrame();

    EncodedStream& stream() { return stream_; }

private:
    EncodedStream stream_;
    SwrContext* resample_ = nullptr;
    AVAudioFifo* pending_ = nullptr;  // converted samples not yet handed out
    int frameSize_ = 0;               // sample frames per encoder frame
    bool ended_ = false;
};
