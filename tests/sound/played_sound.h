// What a sound device played against what the mixer rendered, frame by frame: the played frames
// must be the rendered ones in order, with silent frames allowed in between (a device that ran
// out of fresh sound plays silence) and skips forward (the song kept to the intro clock after the
// device fell behind); anything else is a departure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

struct PlayedSound {
    std::size_t matched = 0;          // rendered frames found in order
    std::size_t insertedSilence = 0;  // silent frames in between, after the first sound played
    std::size_t silenceSpells = 0;    // runs of them
    std::size_t skips = 0;            // jumps forward over rendered frames never played
    std::size_t skippedFrames = 0;    // the rendered frames jumped over
    bool departed = false;            // a frame that is neither the next rendered one, nor silence, nor
                                      // the start of a later stretch of them
    std::size_t departure = 0;        // the played frame where, when departed
};

// Stereo 16-bit interleaved samples. Stops at the first departure or when either side ends.
PlayedSound comparePlayed(const std::vector<std::int16_t>& rendered, const std::vector<std::int16_t>& played);

}  // namespace testsupport
