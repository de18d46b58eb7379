#include "tests/sound/played_sound.h"

namespace testsupport {

namespace {

// A skip lands where the next stretch of played frames is found again, this long, in the rest of
// the rendering; a stretch of a single repeated frame proves nothing.
constexpr std::size_t skipLanding = 64;  // frames

bool sameFrames(const std::vector<std::int16_t>& a, std::size_t aFrame, const std::vector<std::int16_t>& b,
                std::size_t bFrame, std::size_t frames) {
    for (std::size_t i = 0; i < 2 * frames; ++i)
        if (a[2 * aFrame + i] != b[2 * bFrame + i]) return false;
    return true;
}

// The first rendered frame after `from` where the played frames from p go on for skipLanding
// frames; the rendering's length when there is none.
std::size_t landing(const std::vector<std::int16_t>& rendered, std::size_t from, const std::vector<std::int16_t>& played,
                    std::size_t p) {
    const std::size_t renderedFrames = rendered.size() / 2;
    if (p + skipLanding > played.size() / 2 || sameFrames(played, p, played, p + 1, skipLanding - 1))
        return renderedFrames;
    for (std::size_t r = from + 1; r + skipLanding <= renderedFrames; ++r)
        if (sameFrames(rendered, r, played, p, skipLanding)) return r;
    return renderedFrames;
}

}  // namespace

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
        } else if (const std::size_t to = landing(rendered, r, played, p); to < renderedFrames) {
            ++result.skips;
            result.skippedFrames += to - r;
            result.matched = to;
            --p;  // taken again, now as the frame skipped to
        } else {
            result.departed = true;
            result.departure = p;
            break;
        }
    }
    return result;
}

}  // namespace testsupport
