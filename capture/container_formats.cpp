// One row per file type: which muxer and encoders make it.
#include "capture/container_formats.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

// FFV1 takes the frame as read back from GL (bytes B, G, R, unused), so the archive keeps the
// rendered pixels exactly. Opus runs at 48 kHz only, so the .webm sound is resampled. An .mp4
// edit list takes the AAC encoder's delay as it is.
const ContainerFormat containers[] = {
    {".mp4", "mp4", "libx264", AV_PIX_FMT_YUV420P, "aac", 44100, false, false},
    {".mkv", "matroska", "ffv1", AV_PIX_FMT_BGR0, "flac", 44100, true, true},
    {".webm", "webm", "libvpx-vp9", AV_PIX_FMT_YUV420P, "libopus", 48000, false, true},
};

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

const ContainerFormat* containerForFile(const std::string& file) {
    const std::string name = lowerCase(file.substr(file.find_last_of('/') + 1));
    for (const ContainerFormat& container : containers) {
        const std::string extension = container.extension;
        if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
            return &container;
    }
    return nullptr;
}

std::string supportedExtensions() {
    std::string list;
    for (std::size_t i = 0; i < std::size(containers); ++i) {
        if (i > 0) list += i + 1 == std::size(containers) ? " or " : ", ";
        list += containers[i].extension;
    }
    return list;
}
