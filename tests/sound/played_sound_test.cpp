// The end-to-end sound check itself: played frames must be the rendered ones in order, with
// silence allowed in between and skips forward; a repeat, or a jump that does not land on the
// rendering going on, is a departure.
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

// Frames from..to, both included.
std::vector<int> run(int from, int to) {
    std::vector<int> numbers;
    for (int n = from; n <= to; ++n) numbers.push_back(n);
    return numbers;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct PlayedCase {
    const char* name;
    std::vector<int> rendered, played;
    PlayedSound expected;  // matched, inserted silence, its spells, skips, frames skipped, departed, where
};

const PlayedCase playedCases[] = {
    {"the same frames", {1, 2, 3}, {1, 2, 3}, {3, 0, 0, 0, 0, false, 0}},
    {"silence before the music is the device starting", {1, 2, 3}, {0, 0, 1, 2, 3}, {3, 0, 0, 0, 0, false, 0}},
    {"silence in between, counted", {1, 2, 3, 4}, {1, 0, 0, 2, 3, 0, 4}, {4, 3, 2, 0, 0, false, 0}},
    {"the music's own silence is matched, not counted", {1, 0, 2}, {1, 0, 0, 2}, {3, 1, 1, 0, 0, false, 0}},
    {"a repeat departs", {1, 2, 3, 4}, {1, 2, 1, 2, 3, 4}, {2, 0, 0, 0, 0, true, 2}},
    {"a skip forward lands where the rendering goes on", run(1, 300), run(1, 50) + run(121, 300),
     {300, 0, 0, 1, 70, false, 0}},
    {"after silence too", run(1, 300), run(1, 50) + std::vector<int>{0, 0} + run(101, 300),
     {300, 2, 1, 1, 50, false, 0}},
    {"a jump back departs", run(1, 300), run(1, 200) + run(100, 300), {200, 0, 0, 0, 0, true, 200}},
    {"a skip that goes on for fewer frames than it takes to land departs", run(1, 300),
     run(1, 50) + run(121, 150) + std::vector<int>{7, 7}, {50, 0, 0, 0, 0, true, 50}},
};

TEST(PlayedSound, OnlyTheRenderedFramesInOrderWithSilenceAndSkipsForwardPass) {
    for (const PlayedCase& c : playedCases) {
        SCOPED_TRACE(c.name);
        const PlayedSound heard = comparePlayed(framesOf(c.rendered), framesOf(c.played));
        EXPECT_EQ(heard.matched, c.expected.matched);
        EXPECT_EQ(heard.insertedSilence, c.expected.insertedSilence);
        EXPECT_EQ(heard.silenceSpells, c.expected.silenceSpells);
        EXPECT_EQ(heard.skips, c.expected.skips);
        EXPECT_EQ(heard.skippedFrames, c.expected.skippedFrames);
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
