// Making and opening an encoder for one stream of the file.
#include "capture/encoded_stream.h"

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

// Sets up an encoder and its output stream in two steps, with the caller filling in the codec
// context between them. Errors come back as text. Whatever was allocated stays in the
// EncodedStream, whose destructor frees the frame and the context; the AVStream belongs to the
// format context.
EncodedStream::~EncodedStream() {
    av_frame_free(&frame);
    avcodec_free_context(&codec);
}

std::string addEncodedStream(EncodedStream& stream, AVFormatContext* format, const char* encoderName) {
    const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName);
    if (!encoder) return std::string("this FFmpeg has no ") + encoderName + " encoder";
    stream.codec = avcodec_alloc_context3(encoder);
    stream.frame = av_frame_alloc();
    stream.stream = avformat_new_stream(format, nullptr);
    if (!stream.codec || !stream.frame || !stream.stream) return "out of memory";
    // No wall-clock or build-dependent data in the stream, so equal input gives equal bytes.
    stream.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    // Such containers keep the codec headers once, in the file's own header, so the encoder must
    // put them in its extradata; the flag has to be set before the encoder is opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) stream.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return {};
}

std::string openEncodedStream(EncodedStream& stream, const char* options) {
    AVDictionary* settings = nullptr;
    av_dict_parse_string(&settings, options, "=", ":", 0);
    const int opened = avcodec_open2(stream.codec, stream.codec->codec, &settings);
    // avcodec_open2 leaves the options it did not recognise in the dictionary, so it is freed on
    // success and failure alike.
    av_dict_free(&settings);
    if (opened < 0) return std::string("cannot open the ") + stream.codec->codec->name + " encoder: " + avErrorText(opened);
    stream.stream->time_base = stream.codec->time_base;
    const int copied = avcodec_parameters_from_context(stream.stream->codecpar, stream.codec);
    if (copied < 0) return avErrorText(copied);
    return {};
}

std::string avErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}
