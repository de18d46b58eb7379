// One row per file type: which muxer and encoders make it.
#include "capture/container_formats.h"

namespace {

// FFV1 takes the frame as read back from GL (bytes B, G, R, unused), so the archive keeps the
// rendered pixels exactly. Opus runs at 48 kHz only, so the .webm sound is resampled. An .mp4
// edit list takes the AAC encoder's delay as it is, and its index goes before the media at the
// end (faststart), so that the file plays while it downloads.
const ContainerFormat containers[] = {
    {VideoFileType::Mp4, "mp4", "movflags=+faststart", "libx264", AV_PIX_FMT_YUV420P, "aac", 44100, false, false},
    {VideoFileType::Mkv, "matroska", "", "ffv1", AV_PIX_FMT_BGR0, "flac", 44100, true, true},
    {VideoFileType::Webm, "webm", "", "libvpx-vp9", AV_PIX_FMT_YUV420P, "libopus", 48000, false, true},
};

}  // namespace

const ContainerFormat* containerForFile(const std::string& file) {
    const std::optional<VideoFileType> type = videoFileTypeOf(file);
    for (const ContainerFormat& container : containers)
        if (type && container.type == *type) return &container;
    return nullptr;
}
