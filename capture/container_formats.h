// How each video file type is made: its muxer, its encoders and their formats.
#pragma once

#include "options/capture_settings.h"

#include <string>

extern "C" {
#include <libavutil/pixfmt.h>
}

struct ContainerFormat {
    VideoFileType type;
    const char* muxer;         // libavformat's name
    const char* muxerOptions;  // "key=value:key=value"
    const char* videoEncoder;  // libavcodec's name
    AVPixelFormat pixels;      // what the video encoder is given
    const char* audioEncoder;
    int sampleRate;            // Hz of the encoded sound
    bool exact;                // lossless, and the same bytes from every run
    // The container cannot start a stream before zero and would shift every stream by the
    // sound encoder's delay instead; the sound's time stamps then begin at that delay, so its
    // first packet is stamped zero and the demuxer's codec delay puts the first sample there.
    bool soundStampsFromDelay;
};

// The format for this file name (its extension in any case), or nullptr.
const ContainerFormat* containerForFile(const std::string& file);
