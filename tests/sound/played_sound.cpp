#include "tests/sound/played_sound.h"

namespace testsupport {

// Taking a played frame as the next rendered one whenever they are equal finds an alignment
// whenever one exists: only silent frames may be left over, and silent frames are alike.
PlayedSound comparePlayed(const std::vector<std::int16_t>& rendered, const std::vector<std::int16_t>& played) {
    PlayedSound result;
    const std::size_t renderedFrames = rendered.size() / 2, playedFrames = played.size() / 2;
    bool sounded = false, inSilence = false;
    for (std::size_t p = 0; p < playedFrames && result.matched < renderedFrames; ++p) {
        const std::int16_t left = played[2 * p], right = played[2 * p + 1];
        const std::size_t r = result.matched;
        if (left == rendered[2 * r] && right == rendered[2 * r + 1]) {
            ++result.matched;
            sounded = sounded || left != 0 || right != 0;
            inSilence = false;
        } else if (left == 0 && right == 0) {
            if (!sounded) continue;  // the device runs before the music starts
            ++result.insertedSilence;
            if (!inSilence) ++result.silenceSpells;
            inSilence = true;
        } else {
            result.departed = true;
            result.departure = p;
            break;
        }
    }
    return result;
}

}  // namespace testsupport
