// The container, the streams' frames in time order, and the one write path both streams' packets
// take, as in FFmpeg's muxing example.
#include "capture/media_writer.h"

#include "capture/output_file.h"
#include "options/command_line.h"

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
}

namespace {

// The tags every recording carries.
constexpr const char* introTitle = "Morvenhal tIK - 2004";
constexpr const char* introYear = "2004";

}  // namespace

MediaWriter::~MediaWriter() {
    if (format_) format_->pb = nullptr;  // the OutputFile owns it
    avformat_free_context(format_);
    av_packet_free(&packet_);
}

std::string MediaWriter::open(OutputFile& file, const ContainerFormat& container, int width, int height,
                              FrameRate fps) {
    if (avformat_alloc_output_context2(&format_, nullptr, container.muxer, nullptr) < 0 || !format_)
        return std::string("this FFmpeg has no ") + container.muxer + " muxer";
    packet_ = av_packet_alloc();
    if (!packet_) return "out of memory";
    format_->pb = file.io();
    // No creation time, no random track ids, no version strings: equal frames, equal file.
    if (container.exact) format_->flags |= AVFMT_FLAG_BITEXACT;

    // Rewriting an .mp4 to move its index reads the file back by name.
    format_->url = av_strdup(file.temporaryPath().c_str());
    if (!format_->url) return "out of memory";

    if (std::string problem = video_.open(format_, container, width, height, fps); !problem.empty()) return problem;
    if (std::string problem = sound_.open(format_, container); !problem.empty()) return problem;
    AVDictionary* options = nullptr;
    av_dict_parse_string(&options, container.muxerOptions, "=", ":", 0);
    const int initialised = avformat_init_output(format_, &options);
    av_dict_free(&options);
    if (initialised < 0) return "cannot start the file: " + avErrorText(initialised);
    // After avformat_init_output, which puts its own name in "encoder" (or, bit-exact, none).
    // The .mp4 muxer takes the program from "encoding_tool", the others from "encoder".
    std::string program = versionText();
    program.pop_back();  // its newline
    av_dict_set(&format_->metadata, "title", introTitle, 0);
    av_dict_set(&format_->metadata, "date", introYear, 0);
    av_dict_set(&format_->metadata, "encoder", program.c_str(), 0);
    av_dict_set(&format_->metadata, "encoding_tool", program.c_str(), 0);
    const int written = avformat_write_header(format_, nullptr);
    if (written < 0) return "cannot start the file: " + avErrorText(written);
    return ioProblem();
}

std::string MediaWriter::writeFrame(AVFrame* picture, const std::int16_t* samples, std::size_t sampleFrames) {
    picture->pts = video_.stream().nextPts++;
    if (std::string problem = sound_.push(samples, sampleFrames); !problem.empty()) return problem;
    return writeInTimeOrder(picture);
}

std::string MediaWriter::finish() {
    if (std::string problem = sound_.end(); !problem.empty()) return problem;
    if (std::string problem = writeInTimeOrder(nullptr); !problem.empty()) return problem;
    if (std::string problem = write(sound_.stream(), nullptr); !problem.empty()) return problem;
    if (std::string problem = write(video_.stream(), nullptr); !problem.empty()) return problem;
    const int written = av_write_trailer(format_);
    if (written < 0) return "cannot finish the file: " + avErrorText(written);
    return ioProblem();
}

std::string MediaWriter::writeInTimeOrder(const AVFrame* picture) {
    EncodedStream& sound = sound_.stream();
    const AVRational pictureBase = video_.stream().codec->time_base;
    while (sound_.frameReady() &&
           (!picture || av_compare_ts(sound.nextPts, sound.codec->time_base, picture->pts, pictureBase) < 0)) {
        const AVFrame* frame = sound_.takeFrame();
        if (!frame) return "out of memory";
        if (std::string problem = write(sound, frame); !problem.empty()) return problem;
    }
    return picture ? write(video_.stream(), picture) : std::string();
}

std::string MediaWriter::write(EncodedStream& stream, const AVFrame* frame) {
    const int sent = avcodec_send_frame(stream.codec, frame);
    if (sent < 0) return std::string("the ") + stream.codec->codec->name + " encoder failed: " + avErrorText(sent);
    for (;;) {
        const int received = avcodec_receive_packet(stream.codec, packet_);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) break;
        if (received < 0)
            return std::string("the ") + stream.codec->codec->name + " encoder failed: " + avErrorText(received);
        // A picture lasts one frame, whatever the encoder says, so the file's last frame has its length.
        if (stream.codec->codec_type == AVMEDIA_TYPE_VIDEO && packet_->duration == 0) packet_->duration = 1;
        av_packet_rescale_ts(packet_, stream.codec->time_base, stream.stream->time_base);
        packet_->stream_index = stream.stream->index;
        const int written = av_interleaved_write_frame(format_, packet_);
        if (written < 0) return "cannot write: " + avErrorText(written);
        if (std::string problem = ioProblem(); !problem.empty()) return problem;
    }
    return {};
}

std::string MediaWriter::ioProblem() const {
    return format_->pb && format_->pb->error < 0 ? "cannot write: " + avErrorText(format_->pb->error) : std::string();
}
