// Sample conversion and framing for the sound encoders (FLAC, AAC, Opus).
#include "capture/sound_encoder.h"

#include <algorithm>

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace {

constexpr int framesWithoutFixedSize = 4096;  // for an encoder that takes any frame size

// Opus at complexity 5 rather than 10: much less CPU on the thread that also encodes the
// picture, for a track that sounds the same as the slowest setting's.
const char* encoderOptions(const ContainerFormat& container) {
    const std::string name = container.audioEncoder;
    if (name == "aac") return "b=192000";
    if (name == "libopus") return "b=160000:compression_level=5";
    return "compression_level=5";
}

}  // namespace

SoundEncoder::~SoundEncoder() {
    swr_free(&resample_);
    if (pending_) av_audio_fifo_free(pending_);
}

std::string SoundEncoder::open(AVFormatContext* format, const ContainerFormat& container) {
    if (std::string problem = addEncodedStream(stream_, format, container.audioEncoder); !problem.empty())
        return problem;
    AVCodecContext* codec = stream_.codec;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;  // swr_alloc_set_opts2 takes it as non-const
    av_channel_layout_copy(&codec->ch_layout, &stereo);
    codec->sample_rate = container.sampleRate;
    codec->sample_fmt = codec->codec->sample_fmts ? codec->codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    codec->time_base = {1, container.sampleRate};
    if (std::string problem = openEncodedStream(stream_, encoderOptions(container)); !problem.empty()) return problem;
    frameSize_ = codec->frame_size > 0 ? codec->frame_size : framesWithoutFixedSize;
    if (container.soundStampsFromDelay) stream_.nextPts = codec->initial_padding;  // see ContainerFormat

    if (swr_alloc_set_opts2(&resample_, &codec->ch_layout, codec->sample_fmt, codec->sample_rate, &stereo,
                            AV_SAMPLE_FMT_S16, mixRate, 0, nullptr) < 0 ||
        swr_init(resample_) < 0)
        return "cannot convert the sound for the " + std::string(codec->codec->name) + " encoder";
    pending_ = av_audio_fifo_alloc(codec->sample_fmt, mixChannels, frameSize_);
    if (!pending_) return "out of memory";

    AVFrame* frame = stream_.frame;
    frame->format = codec->sample_fmt;
    frame->sample_rate = codec->sample_rate;
    av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
    frame->nb_samples = frameSize_;
    const int allocated = av_frame_get_buffer(frame, 0);
    return allocated < 0 ? "cannot hold a sound frame: " + avErrorText(allocated) : std::string();
}

std::string SoundEncoder::push(const std::int16_t* samples, std::size_t frames) {
    // Converted straight into the queue; the resampler holds back at most a few samples.
    const int room = swr_get_out_samples(resample_, int(frames));
    if (av_audio_fifo_realloc(pending_, av_audio_fifo_size(pending_) + room) < 0) return "out of memory";
    AVFrame* scratch = av_frame_alloc();
    if (!scratch) return "out of memory";
    scratch->format = stream_.codec->sample_fmt;
    scratch->nb_samples = room;
    av_channel_layout_copy(&scratch->ch_layout, &stream_.codec->ch_layout);
    std::string problem;
    if (room > 0 && av_frame_get_buffer(scratch, 0) < 0) problem = "out of memory";
    if (problem.empty()) {
        // No input at all (not an empty one) tells the resampler to give out its tail.
        const auto* in = reinterpret_cast<const std::uint8_t*>(samples);
        const int converted = swr_convert(resample_, scratch->data, room, samples ? &in : nullptr, int(frames));
        if (converted < 0) problem = "cannot convert the sound: " + avErrorText(converted);
        else if (av_audio_fifo_write(pending_, reinterpret_cast<void**>(scratch->data), converted) < converted)
            problem = "out of memory";
    }
    av_frame_free(&scratch);
    return problem;
}

std::string SoundEncoder::end() {
    std::string problem = push(nullptr, 0);
    ended_ = true;
    return problem;
}

bool SoundEncoder::frameReady() const {
    const int queued = av_audio_fifo_size(pending_);
    return queued >= frameSize_ || (ended_ && queued > 0);
}

const AVFrame* SoundEncoder::takeFrame() {
    const bool shortLastFrame = stream_.codec->codec->capabilities &
                                (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    AVFrame* frame = stream_.frame;
    // The encoder may still hold the frame it was given last; a copy then takes its whole size.
    frame->nb_samples = frameSize_;
    if (av_frame_make_writable(frame) < 0) return nullptr;
    const int count = std::min(av_audio_fifo_size(pending_), frameSize_);
    av_audio_fifo_read(pending_, reinterpret_cast<void**>(frame->data), count);
    if (count < frameSize_ && shortLastFrame) frame->nb_samples = count;
    else if (count < frameSize_)
        av_samples_set_silence(frame->data, count, frameSize_ - count, mixChannels, stream_.codec->sample_fmt);
    frame->pts = stream_.nextPts;
    stream_.nextPts += frame->nb_samples;
    return frame;
}
