// The sound stream of a recording: the mixer's 16-bit stereo at 44,100 Hz, converted to the
// encoder's sample format and rate, cut into the encoder's frames and stamped in sample frames.
#pragma once

#include "capture/container_formats.h"
#include "capture/encoded_stream.h"
#include "sound/intro_sound.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct SwrContext;
struct AVAudioFifo;

constexpr int mixRate = introSound::mixFreq;  // Hz
constexpr int mixChannels = introSound::stereo ? 2 : 1;

class SoundEncoder {
public:
    // Hands one filled frame of the encoder's size to the encoder; empty on success.
    using EncodeFrame = std::function<std::string(EncodedStream&, const AVFrame*)>;

    SoundEncoder() = default;
    ~SoundEncoder();
    SoundEncoder(const SoundEncoder&) = delete;
    SoundEncoder& operator=(const SoundEncoder&) = delete;

    // Adds the stream to the file and opens its encoder. Empty on success, else the reason.
    std::string open(AVFormatContext* format, const ContainerFormat& container);
    // Takes `frames` interleaved left/right sample frames and encodes every whole encoder frame.
    std::string push(const std::int16_t* samples, std::size_t frames, const EncodeFrame& encode);
    // Encodes what is left: the resampler's tail and a last, shorter frame.
    std::string finish(const EncodeFrame& encode);

    EncodedStream& stream() { return stream_; }

private:
    std::string encodeWholeFrames(const EncodeFrame& encode, bool last);

    EncodedStream stream_;
    SwrContext* resample_ = nullptr;
    AVAudioFifo* pending_ = nullptr;  // converted samples not yet a whole encoder frame
    int frameSize_ = 0;               // sample frames per encoder frame
};
