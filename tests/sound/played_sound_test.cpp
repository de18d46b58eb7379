// The end-to-end sound check itself: played frames must be the rendered ones in order, with
// silence allowed in between; a repeat or a skip is a departure.
#include "tests/sound/played_sound.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::comparePlayed;
using testsupport::PlayedSound;

namespace {

// Frames by number: n is the frame (n, -n); 0 is silence.
std::vector<std::int16_t> framesOf(const std::vector<int>& numbers) {
    std::vector<std::int16_t> samples;
    for (int n : numbers) {
        samples.push_back(std::int16_t(n));
        samples.push_back(std::int16_t(-n));
    }
    return samples;
}

struct PlayedCase {
    const char* name;
    std::vector<int> rendered, played;
    PlayedSound expected;
};

const PlayedCase playedCases[] = {
    {"the same frames", {1, 2, 3}, {1, 2, 3}, {3, 0, 0, false, 0}},
    {"silence before the music is the device starting", {1, 2, 3}, {0, 0, 1, 2, 3}, {3, 0, 0, false, 0}},
    {"silence in between, counted", {1, 2, 3, 4}, {1, 0, 0, 2, 3, 0, 4}, {4, 3, 2, false, 0}},
    {"the music's own silence is matched, not counted", {1, 0, 2}, {1, 0, 0, 2}, {3, 1, 1, false, 0}},
    {"a repeat departs", {1, 2, 3, 4}, {1, 2, 1, 2, 3, 4}, {2, 0, 0, true, 2}},
    {"a skip departs", {1, 2, 3, 4}, {1, 3, 4}, {1, 0, 0, true, 1}},
};

TEST(PlayedSound, OnlyTheRenderedFramesInOrderAndSilenceInBetweenPass) {
    for (const PlayedCase& c : playedCases) {
        SCOPED_TRACE(c.name);
        const PlayedSound heard = comparePlayed(framesOf(c.rendered), framesOf(c.played));
        EXPECT_EQ(heard.matched, c.expected.matched);
        EXPECT_EQ(heard.insertedSilence, c.expected.insertedSilence);
        EXPECT_EQ(heard.silenceSpells, c.expected.silenceSpells);
        EXPECT_EQ(heard.departed, c.expected.departed);
        EXPECT_EQ(heard.departure, c.expected.departure);
    }
}

TEST(PlayedSound, OneChannelOffIsADeparture) {
    std::vector<std::int16_t> played = framesOf({1, 2, 3});
    played[3] = 7;  // the right sample of frame 2
    const PlayedSound heard = comparePlayed(framesOf({1, 2, 3}), played);
    EXPECT_TRUE(heard.departed);
    EXPECT_EQ(heard.departure, 1u);
}

}  // namespace
