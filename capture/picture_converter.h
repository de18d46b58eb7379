// Frames read back from GL turned into what the picture encoder takes: 4:2:0 by BT.709's matrix
// for the .mp4 and the .webm, the pixels as they are for the .mkv's FFV1. One converter a thread
// that converts.
#pragma once

#include <cstdint>
#include <string>

extern "C" {
#include <libavutil/pixfmt.h>
}

struct AVFrame;
struct SwsContext;

// The matrix a 4:2:0 picture is made with: the render is sRGB, whose primaries are BT.709's, and
// players assume BT.709 for HD pictures. The same at every size.
constexpr AVColorSpace pictureMatrix = AVCOL_SPC_BT709;

class PictureConverter {
public:
    PictureConverter() = default;
    ~PictureConverter();
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;

    // For width x height frames into pictures of format `pixels`. Empty on success, else the reason.
    std::string open(int width, int height, AVPixelFormat pixels);
    // A picture to convert into; nullptr when out of memory. The caller frees it (av_frame_free).
    AVFrame* newPicture() const;
    // Fills `picture` (from newPicture) from a frame of bytes B, G, R, A, rows bottom up as
    // glReadPixels gives them. Empty on success, else the reason.
    std::string convert(const std::uint8_t* bgraBottomUp, AVFrame* picture);

private:
    int width_ = 0, height_ = 0;
    AVPixelFormat pixels_ = AV_PIX_FMT_NONE;
    SwsContext* scale_ = nullptr;  // only when the encoder takes another pixel format
    AVFrame* source_ = nullptr;    // with scale_: the read-back frame, as swscale takes it
};
