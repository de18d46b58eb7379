// The ring as a sound output plays it: only fresh sound, in order, around the end; silence and
// one under-run per spell where none is left; never anything played twice.
#include "platform/sound_output/sound_ring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using platform::SoundRing;

namespace {

constexpr std::uint8_t silence = 0x80;

// Writes bytes first, first + 1, ... at offset, as one write.
void write(SoundRing& ring, std::uint32_t offset, std::uint32_t count, std::uint8_t first) {
    for (std::uint32_t i = 0; i < count; ++i) ring.data()[offset + i] = std::uint8_t(first + i);
    ring.wrote(offset, count);
}

std::vector<std::uint8_t> play(SoundRing& ring, std::uint32_t count) {
    std::vector<std::uint8_t> out(count, 0xEE);
    ring.play(out.data(), count);
    return out;
}

using Bytes = std::vector<std::uint8_t>;

TEST(SoundRing, ANewRingHasNothingFreshAndPlaysSilenceAsOneUnderRun) {
    SoundRing ring(8, silence);
    EXPECT_EQ(ring.size(), 8u);
    EXPECT_EQ(ring.fresh(), 0u);
    EXPECT_EQ(play(ring, 4), Bytes(4, silence));
    EXPECT_EQ(play(ring, 4), Bytes(4, silence));
    EXPECT_EQ(ring.playCursor(), 0u);
    EXPECT_EQ(ring.underRuns(), 1u);
}

TEST(SoundRing, PlaysWhatWasWrittenInOrderAndOnlyOnce) {
    SoundRing ring(8, silence);
    write(ring, 0, 4, 1);
    EXPECT_EQ(ring.fresh(), 4u);
    EXPECT_EQ(play(ring, 2), (Bytes{1, 2}));
    EXPECT_EQ(ring.fresh(), 2u);
    EXPECT_EQ(play(ring, 4), (Bytes{3, 4, silence, silence}));  // the rest is missing
    EXPECT_EQ(ring.playCursor(), 4u);  // waits where the writing ended
    EXPECT_EQ(ring.underRuns(), 1u);
    EXPECT_EQ(play(ring, 8), Bytes(8, silence));  // the old bytes are not played again
    EXPECT_EQ(ring.underRuns(), 1u);               // still the same spell
}

TEST(SoundRing, AWriteEndingAtTheCursorFillsTheWholeRing) {
    SoundRing ring(8, silence);
    write(ring, 0, 8, 1);
    EXPECT_EQ(ring.fresh(), 8u);
    EXPECT_EQ(play(ring, 8), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ring.fresh(), 0u);
    EXPECT_EQ(ring.playCursor(), 0u);
    EXPECT_EQ(ring.underRuns(), 0u);
}

TEST(SoundRing, PlayingWrapsAtTheEndAndWritesAfterTheEndContinueTheFreshSound) {
    SoundRing ring(8, silence);
    write(ring, 0, 6, 1);
    EXPECT_EQ(play(ring, 5), (Bytes{1, 2, 3, 4, 5}));
    write(ring, 6, 2, 7);
    write(ring, 0, 3, 9);  // wrapped
    EXPECT_EQ(ring.fresh(), 6u);
    EXPECT_EQ(play(ring, 6), (Bytes{6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(ring.playCursor(), 3u);
    EXPECT_EQ(ring.underRuns(), 0u);
}

TEST(SoundRing, EachSpellOfSilenceAfterFreshSoundIsAnotherUnderRun) {
    SoundRing ring(8, silence);
    write(ring, 0, 2, 1);
    EXPECT_EQ(play(ring, 4), (Bytes{1, 2, silence, silence}));
    write(ring, 2, 2, 3);
    EXPECT_EQ(play(ring, 3), (Bytes{3, 4, silence}));
    write(ring, 4, 4, 5);
    EXPECT_EQ(play(ring, 4), (Bytes{5, 6, 7, 8}));
    EXPECT_EQ(ring.underRuns(), 2u);
}

TEST(SoundRing, AMovedCursorKeepsWhatLiesBeforeTheWrittenEndFresh) {
    SoundRing ring(8, silence);
    write(ring, 0, 6, 1);
    ring.moveCursor(2);
    EXPECT_EQ(ring.fresh(), 4u);
    EXPECT_EQ(play(ring, 4), (Bytes{3, 4, 5, 6}));
    ring.moveCursor(0);
    EXPECT_EQ(ring.fresh(), 6u);
    ring.moveCursor(6);  // at the written end: nothing ahead
    EXPECT_EQ(ring.fresh(), 0u);
    EXPECT_EQ(play(ring, 2), Bytes(2, silence));
}

}  // namespace
