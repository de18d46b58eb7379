// A recorded video file read back with libavformat and libavcodec, for the tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

struct DecodedFile {
    std::string error;  // empty when the file was read to its end
    std::map<std::string, std::string> tags;  // the container's, keys as libavformat gives them
    // The picture stream.
    std::string videoCodec;  // libavcodec's name
    int width = 0, height = 0;
    int frameRateNum = 0, frameRateDen = 0;  // the stream's average frame rate
    // What the file says the picture's colours are.
    AVColorSpace matrix = AVCOL_SPC_UNSPECIFIED;
    AVColorPrimaries primaries = AVCOL_PRI_UNSPECIFIED;
    AVColorTransferCharacteristic transfer = AVCOL_TRC_UNSPECIFIED;
    AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
    long long frameCount = 0;
    // Each frame's presentation time in the stream's time base, its picture type ('I', 'P',
    // 'B') and whether it is a keyframe, in presentation order.
    std::vector<std::int64_t> pictureStamps;
    int timeBaseNum = 0, timeBaseDen = 0;
    std::string pictureTypes;
    std::vector<bool> keyFrames;
    double pictureSeconds = 0;       // frames x frame duration
    double firstPictureSeconds = 0;  // the first frame's presentation time
    // Every frame converted to the pixel format asked for (its planes one after another, top
    // row first), when one was asked for; to RGB as a player converts, by the matrix and range
    // the file gives.
    std::vector<std::vector<std::uint8_t>> frames;
    // The sound stream.
    std::string soundCodec;
    int sampleRate = 0, channels = 0;
    // Decoded, after the encoder's delay is skipped, and cut to the stream's length where the
    // container records one (an .mp4 edit list ends the sound there; the AAC decoder still
    // gives out the padding of the last frame).
    long long sampleFrames = 0;
    double firstSoundSeconds = 0;  // the first decoded sample's presentation time
    // Interleaved 16-bit samples, when asked for.
    std::vector<std::int16_t> samples;
};

// Decodes the whole file, keeping the frames in keepFramesAs (AV_PIX_FMT_NONE: not kept) and the
// sound when keepSamples.
DecodedFile decodeFile(const std::string& path, AVPixelFormat keepFramesAs, bool keepSamples);

// A width x height frame of B, G, R, A bytes, top row first, converted to format as above; to
// YUV as the recorder converts, with BT.709's matrix to limited range.
std::vector<std::uint8_t> convertFrame(const std::vector<std::uint8_t>& bgra, int width, int height,
                                       AVPixelFormat format);

// Peak signal-to-noise ratio of two frames of equal layout over all their bytes, in dB.
double psnr(const std::vector<std::uint8_t>& frame, const std::vector<std::uint8_t>& reference);
