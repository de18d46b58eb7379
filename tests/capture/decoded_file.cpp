// Reading a recording back: every packet decoded, frames converted to BGR0, sound to 16 bits.
#include "tests/capture/decoded_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

// Reads a recording back so that tests can check it. decodeFile opens the container, gives the
// chosen picture and sound streams a Decoder each, and copies the streams' properties into a
// DecodedFile. It then makes one pass over the packets: decode pushes each through its codec, and
// Reader records the frames that come out, converting them when asked. Both codecs must be drained
// after the last packet before the totals are worked out. convertFrame and psnr stand apart from
// that pass: one makes a reference picture from BGRA pixels, the other measures how far two
// pictures differ.
struct Decoder {
    AVCodecContext* codec = nullptr;
    int streamIndex = -1;
    ~Decoder() { avcodec_free_context(&codec); }
};

// May return false with the codec context already allocated; the Decoder's destructor frees it in
// either case.
bool openDecoder(AVFormatContext* format, AVMediaType type, Decoder& decoder) {
    const AVCodec* found = nullptr;
    decoder.streamIndex = av_find_best_stream(format, type, -1, -1, &found, 0);
    if (decoder.streamIndex < 0 || !found) return false;
    decoder.codec = avcodec_alloc_context3(found);
    avcodec_parameters_to_context(decoder.codec, format->streams[decoder.streamIndex]->codecpar);
    // The codec needs the packets' time base to move the timestamps forward when it drops the
    // encoder's leading delay samples.
    decoder.codec->pkt_timebase = format->streams[decoder.streamIndex]->time_base;
    return avcodec_open2(decoder.codec, found, nullptr) == 0;
}

struct Reader {
    DecodedFile& out;
    AVPixelFormat keepFramesAs;
    bool keepSamples;
    AVRational pictureBase, soundBase;  // the streams' time bases
    SwsContext* scale = nullptr;
    SwrContext* resample = nullptr;

    // A stamp of 512 in a base of 1/15360 gives 512 / 15360 = 0.0333 s.
    static double seconds(const AVFrame* frame, AVRational base) {
        return double(frame->best_effort_timestamp) * av_q2d(base);
    }

    ~Reader() {
        sws_freeContext(scale);
        swr_free(&resample);
    }

    // Stamp, type and keyframe flag are stored for each frame before the early return, so the
    // three lists stay in step with frameCount even when no pixels are kept.
    void takePicture(const AVFrame* frame) {
        if (out.frameCount++ == 0) out.firstPictureSeconds = seconds(frame, pictureBase);
        out.pictureStamps.push_back(frame->best_effort_timestamp);
        out.pictureTypes += av_get_picture_type_char(frame->pict_type);
        out.keyFrames.push_back(frame->key_frame != 0);
        if (keepFramesAs == AV_PIX_FMT_NONE) return;
        // Alignment 1 packs the rows without padding: a 4x2 YUV 4:2:0 picture takes 8 + 2 + 2 = 12
        // bytes.
        std::vector<std::uint8_t> pixels(
            std::size_t(av_image_get_buffer_size(keepFramesAs, frame->width, frame->height, 1)));
        std::uint8_t* planes[4] = {};
        int strides[4] = {};
        av_image_fill_arrays(planes, strides, pixels.data(), keepFramesAs, frame->width, frame->height, 1);
        // Returns the same context while size and formats stay the same, and otherwise frees it
        // and makes another, so the result has to be stored back.
        scale = sws_getCachedContext(scale, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                     frame->height, keepFramesAs, SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT,
                                     nullptr, nullptr, nullptr);
        const AVPixFmtDescriptor* from = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
        // Only a step from YUV to RGB needs the file's matrix and range; without them swscale
        // would use its BT.601 default and shift the colours.
        if (!(from->flags & AV_PIX_FMT_FLAG_RGB) && (av_pix_fmt_desc_get(keepFramesAs)->flags & AV_PIX_FMT_FLAG_RGB)) {
            // sws_getCoefficients takes AVColorSpace's numbers.
            const int* matrix = sws_getCoefficients(frame->colorspace);
            // Limited-range luma 16 to 235 is spread over 0 to 255. The last three values are
            // neutral brightness, contrast and saturation, where 1 << 16 is 1.0 in fixed point.
            sws_setColorspaceDetails(scale, matrix, frame->color_range == AVCOL_RANGE_JPEG, matrix, 1, 0, 1 << 16,
                                     1 << 16);
        }
        sws_scale(scale, frame->data, frame->linesize, 0, frame->height, planes, strides);
        out.frames.push_back(std::move(pixels));
    }

    void takeSound(const AVFrame* frame) {
        if (out.sampleFrames == 0) out.firstSoundSeconds = seconds(frame, soundBase);
        out.sampleFrames += frame->nb_samples;
        if (!keepSamples) return;
        // Built from the first frame and kept for the rest, so later frames are read with that
        // frame's format, rate and layout.
        if (!resample) {
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            AVChannelLayout layout{};
            av_channel_layout_copy(&layout, &frame->ch_layout);
            swr_alloc_set_opts2(&resample, &stereo, AV_SAMPLE_FMT_S16, frame->sample_rate, &layout,
                                AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
            swr_init(resample);
            av_channel_layout_uninit(&layout);
        }
        const std::size_t at = out.samples.size();
        // Two values per sample frame: 1024 frames add 2048. The write pointer is taken only after
        // this, since resizing can move the buffer.
        out.samples.resize(at + std::size_t(frame->nb_samples) * 2);
        std::uint8_t* to[1] = {reinterpret_cast<std::uint8_t*>(out.samples.data() + at)};
        // Input and output rates are equal, so the output needs room for no more than nb_samples.
        swr_convert(resample, to, frame->nb_samples, const_cast<const std::uint8_t**>(frame->extended_data),
                    frame->nb_samples);
    }
};

// Sends one packet (nullptr: the end) and takes every frame that comes out.
template <typename Take>
void decode(AVCodecContext* codec, const AVPacket* packet, AVFrame* frame, Take take) {
    if (avcodec_send_packet(codec, packet) < 0) return;
    // One packet may yield no frame or several. Emptying the codec here leaves it ready to accept
    // the next packet.
    while (avcodec_receive_frame(codec, frame) == 0) {
        take(frame);
        // The frame is reused, so take must copy whatever it wants to keep.
        av_frame_unref(frame);
    }
}

}  // namespace

DecodedFile decodeFile(const std::string& path, AVPixelFormat keepFramesAs, bool keepSamples) {
    DecodedFile out;
    AVFormatContext* format = nullptr;
    // On failure libavformat frees the context itself, so there is nothing to close.
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0) {
        out.error = "cannot open " + path;
        return out;
    }
    Decoder video, sound;
    if (avformat_find_stream_info(format, nullptr) < 0 || !openDecoder(format, AVMEDIA_TYPE_VIDEO, video) ||
        !openDecoder(format, AVMEDIA_TYPE_AUDIO, sound)) {
        out.error = "no picture and sound streams in " + path;
        avformat_close_input(&format);
        return out;
    }
    const AVStream* pictureStream = format->streams[video.streamIndex];
    out.videoCodec = video.codec->codec->name;
    for (const AVDictionaryEntry* tag = nullptr; (tag = av_dict_get(format->metadata, "", tag, AV_DICT_IGNORE_SUFFIX));)
        out.tags[tag->key] = tag->value;
    out.width = video.codec->width;
    out.height = video.codec->height;
    out.frameRateNum = pictureStream->avg_frame_rate.num;
    out.frameRateDen = pictureStream->avg_frame_rate.den;
    out.timeBaseNum = pictureStream->time_base.num;
    out.timeBaseDen = pictureStream->time_base.den;
    out.matrix = pictureStream->codecpar->color_space;
    out.primaries = pictureStream->codecpar->color_primaries;
    out.transfer = pictureStream->codecpar->color_trc;
    out.range = pictureStream->codecpar->color_range;
    out.soundCodec = sound.codec->codec->name;
    out.sampleRate = sound.codec->sample_rate;
    out.channels = sound.codec->ch_layout.nb_channels;

    Reader reader{out, keepFramesAs, keepSamples, pictureStream->time_base,
                  format->streams[sound.streamIndex]->time_base};
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const auto takePicture = [&](const AVFrame* f) { reader.takePicture(f); };
    const auto takeSound = [&](const AVFrame* f) { reader.takeSound(f); };
    while (av_read_frame(format, packet) == 0) {
        if (packet->stream_index == video.streamIndex) decode(video.codec, packet, frame, takePicture);
        if (packet->stream_index == sound.streamIndex) decode(sound.codec, packet, frame, takeSound);
        av_packet_unref(packet);
    }
    // Frames held back for reordering come out only now; without draining, the last pictures would
    // be missing from the count.
    decode(video.codec, nullptr, frame, takePicture);
    decode(sound.codec, nullptr, frame, takeSound);
    const AVStream* soundStream = format->streams[sound.streamIndex];
    // One second at 44100 Hz may decode as 44 frames of 1024, or 45056; a stream duration of one
    // second cuts the count to 44100. Only the count is cut, not the kept samples.
    if (soundStream->duration != AV_NOPTS_VALUE)
        out.sampleFrames = std::min<long long>(out.sampleFrames,
                                    av_rescale_q(soundStream->duration, soundStream->time_base, {1, out.sampleRate}));
    // 60 frames at 30000/1001 last 60 * 1001 / 30000 = 2.002 s.
    if (out.frameRateNum > 0) out.pictureSeconds = double(out.frameCount) * out.frameRateDen / out.frameRateNum;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&format);
    return out;
}

std::vector<std::uint8_t> convertFrame(const std::vector<std::uint8_t>& bgra, int width, int height,
                                       AVPixelFormat format) {
    std::vector<std::uint8_t> converted(std::size_t(av_image_get_buffer_size(format, width, height, 1)));
    std::uint8_t* planes[4] = {};
    int strides[4] = {};
    av_image_fill_arrays(planes, strides, converted.data(), format, width, height, 1);
    SwsContext* scale =
        sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, format, SWS_BILINEAR, nullptr, nullptr, nullptr);
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    // Full range in, limited range out: for YUV, black becomes luma 16 and white 235.
    sws_setColorspaceDetails(scale, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    const std::uint8_t* source[1] = {bgra.data()};
    const int sourceStride[1] = {width * 4};
    sws_scale(scale, source, sourceStride, 0, height, planes, strides);
    sws_freeContext(scale);
    return converted;
}

// Compares only as many bytes as the shorter frame has. If every byte is off by 1, the mean
// squared error is 1 and the result about 48.13 dB.
double psnr(const std::vector<std::uint8_t>& frame, const std::vector<std::uint8_t>& reference) {
    double squaredError = 0;
    const std::size_t count = std::min(frame.size(), reference.size());
    for (std::size_t i = 0; i < count; ++i) {
        const double difference = double(frame[i]) - double(reference[i]);
        squaredError += difference * difference;
    }
    // Identical frames would otherwise divide by zero; empty ones end here too.
    if (squaredError == 0) return INFINITY;
    return 10.0 * std::log10(255.0 * 255.0 / (squaredError / double(count)));
}
