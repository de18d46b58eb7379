// The picture encoder's settings per file type.
#include "capture/video_encoder.h"

#include "capture/picture_converter.h"

#include <algorithm>
#include <string>
#include <thread>

namespace {

// One thread per `rowsPerThread` rows of the picture, at least one, at most one a core.
int threadsFor(int height, int rowsPerThread) {
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(height / rowsPerThread, 1, cores);
}

// Rows of picture per VP9 thread: at 640 x 480 one thread alone keeps up with the rendering,
// and waking helpers for each frame's few rows costs more CPU and time than they save.
constexpr int rowsPerVp9Thread = 540;

// x264: CRF 18 is visually lossless for this scene; veryfast keeps encoding well ahead of
// rendering. Both lossy encoders start a keyframe at least every `keyframeEvery` frames, so that
// a player seeks quickly; x264's groups of pictures are closed and hold 2 B-frames, as video
// sites ask for (its preset has 3). VP9 in its real-time mode at a constant quality, at its fastest speed (8: this
// scene's flat colours and thin lines lose no more there than at 6), its rows in parallel and as
// many tile columns as the width allows (libvpx keeps each at least 256 pixels wide), on a
// thread per rowsPerVp9Thread rows. FFV1 version 3 in slices (coded in parallel, with their own
// checksums), Golomb-Rice coded: less CPU than the range coder, for somewhat larger files.
std::string encoderOptions(const ContainerFormat& container, int height, int keyframeEvery) {
    const std::string name = container.videoEncoder;
    const std::string keyframes = ":g=" + std::to_string(keyframeEvery);
    if (name == "libx264") return "preset=veryfast:crf=18:bf=2:flags=+cgop" + keyframes;
    if (name == "libvpx-vp9")
        return "deadline=realtime:cpu-used=8:row-mt=1:tile-columns=6:crf=30:b=0:threads=" +
               std::to_string(threadsFor(height, rowsPerVp9Thread)) + keyframes;
    return "level=3:slices=16:slicecrc=1";
}

}  // namespace

std::string VideoEncoder::open(AVFormatContext* format, const ContainerFormat& container, int width, int height,
                               FrameRate fps) {
    if (std::string problem = addEncodedStream(stream_, format, container.videoEncoder); !problem.empty())
        return problem;
    AVCodecContext* codec = stream_.codec;
    codec->width = width;
    codec->height = height;
    codec->time_base = {fps.den, fps.num};
    codec->framerate = {fps.num, fps.den};
    codec->pix_fmt = container.pixels;
    codec->thread_count = 0;  // as many as the encoder finds useful
    // What the picture is, for players that manage colour: the render's sRGB has BT.709's
    // primaries; the .mkv keeps its pixels as they are.
    codec->color_primaries = AVCOL_PRI_BT709;
    if (container.pixels == AV_PIX_FMT_YUV420P) {
        codec->colorspace = pictureMatrix;  // as PictureConverter makes it
        codec->color_trc = AVCOL_TRC_BT709;
        codec->color_range = AVCOL_RANGE_MPEG;
    } else {
        codec->colorspace = AVCOL_SPC_RGB;
        codec->color_trc = AVCOL_TRC_IEC61966_2_1;
        codec->color_range = AVCOL_RANGE_JPEG;
    }
    // Half a second of frames, rounded down.
    const std::string options = encoderOptions(container, height, std::max(1, fps.num / (2 * fps.den)));
    if (std::string problem = openEncodedStream(stream_, options.c_str()); !problem.empty()) return problem;
    stream_.stream->avg_frame_rate = {fps.num, fps.den};
    stream_.stream->r_frame_rate = {fps.num, fps.den};
    return {};
}
