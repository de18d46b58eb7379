// The video file types the recorder writes, chosen by the file's extension.
#pragma once

#include <string>

extern "C" {
#include <libavutil/pixfmt.h>
}

struct ContainerFormat {
    const char* extension;     // lower case, with the dot
    const char* muxer;         // libavformat's name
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
// ".mp4, .mkv or .webm", for messages.
std::string supportedExtensions();
