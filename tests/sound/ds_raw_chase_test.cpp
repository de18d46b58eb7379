// The chase: Update keeps the mixed sound half a buffer ahead of the play cursor, one fragment
// per update while the caller keeps pace, all that is missing at once when it fell behind; the
// device never plays again what it has played.
#include "tests/sound/driver_fixture.h"

#include <cstring>

using namespace drivertest;

namespace {

// One row: the play cursor given to each Update in turn, after the prefill, and every write made.
struct ChaseCase {
    const char* name;
    std::int32_t fragments;
    std::vector<std::uint32_t> cursors;
    Writes writes;
};

std::vector<std::uint32_t> repeated(std::uint32_t cursor, int times) { return std::vector<std::uint32_t>(times, cursor); }

// 16 fragments: buffer 56,448, half 28,224, fragment 3,528; writePos starts at 28,224.
// 15 fragments: buffer 52,920, half 26,460; the eighth write would cross the end.
const ChaseCase chaseCases[] = {
    {"write position exactly half a buffer ahead: nothing", 16, {0}, {}},
    {"one frame played: the first write at 28224", 16, {4}, {{28224, 3528}}},
    {"write position equal to the play cursor: the whole free half at once", 16, {28224}, fragmentsFrom(28224, 8)},
    {"a fragment played per update: a fragment written per update", 16,
     {3528, 7056, 10584, 14112, 17640, 21168, 24696, 28224}, fragmentsFrom(28224, 8)},
    {"the write that ends at the buffer's end wraps to 0", 16, repeated(28224, 9) + std::vector<std::uint32_t>{28228},
     fragmentsFrom(28224, 8) + fragmentsFrom(0, 1)},
    {"play cursor less than half a buffer past the write position: nothing", 16, {56444}, {}},
    {"play cursor more than half a buffer past the write position: writing resumes there", 16,
     repeated(28224, 8) + std::vector<std::uint32_t>{20000, 30000}, fragmentsFrom(28224, 8) + fragmentsFrom(0, 1)},
    {"odd fragment count: the write across the end is cut there, then 0", 15,
     repeated(26460, 8) + std::vector<std::uint32_t>{26464},
     fragmentsFrom(26460, 7) + fragmentsFrom(51156, 1, 1764) + fragmentsFrom(0, 1)},
};

TEST_F(DsRawDriverTest, UpdateChasesThePlayCursor) {
    for (const ChaseCase& c : chaseCases) {
        SCOPED_TRACE(c.name);
        configure(44100, stereo16, c.fragments);
        start();
        for (std::uint32_t cursor : c.cursors) {
            sound.setPlayCursor(cursor);
            DsRaw_Update();
        }
        EXPECT_EQ(sound.calls("lock"), locksOf(c.writes));
        EXPECT_EQ(sound.calls("unlock").size(), c.writes.size());
        // The mixer wrote into the locked ring itself, exactly there.
        std::vector<bool> mixed(sound.ring->size());
        for (auto [offset, bytes] : c.writes) {
            EXPECT_TRUE(written(offset, offset + bytes)) << offset;
            std::fill(mixed.begin() + offset, mixed.begin() + offset + bytes, true);
        }
        for (std::size_t i = 0; i < mixed.size(); ++i)
            ASSERT_TRUE(mixed[i] || ringBegin()[i] == untouched) << "byte " << i << " written";
        DsRaw_PlayStop();
        DsRaw_Exit();
    }
}

TEST_F(DsRawDriverTest, WhileTheCallerKeepsPaceEachUpdateWritesOneFragment) {
    start();
    for (int update = 0; update < 40; ++update) {
        sound.play(3528);
        sound.log.clear();
        DsRaw_Update();
        ASSERT_EQ(sound.calls("lock").size(), 1u) << "update " << update;
    }
    EXPECT_EQ(sound.underRuns(SoundDeviceDouble::streamBuffer), 0u);
}

TEST_F(DsRawDriverTest, EachUpdateReconnectsALostOutputBeforeItReadsThePlayCursor) {
    start();
    for (std::uint32_t cursor : {0u, 3528u}) {
        sound.setPlayCursor(cursor);
        sound.log.clear();
        DsRaw_Update();
        ASSERT_GE(sound.log.size(), 2u);
        EXPECT_EQ(sound.log[0], "reconnectLostOutput");
        EXPECT_EQ(sound.log[1], "getCurrentPosition");
    }
}

// The prefill is 7,056 frames; the device takes what it is given, then plays silence.
TEST_F(DsRawDriverTest, PlayedFramesCountWhatTheDeviceHasTakenOfTheMix) {
    start();
    EXPECT_EQ(DsRaw_PlayedFrames(), 0);
    sound.play(4 * 882);
    EXPECT_EQ(DsRaw_PlayedFrames(), 882);
    DsRaw_Update();  // a fragment more, not yet played
    EXPECT_EQ(DsRaw_PlayedFrames(), 882);
    sound.play(4 * 20000);  // all of it, around the ring's end, then silence
    EXPECT_EQ(DsRaw_PlayedFrames(), 7056 + 882);
    for (int i = 0; i < 20; ++i) {
        sound.play(4 * 882);
        DsRaw_Update();
    }
    EXPECT_EQ(DsRaw_PlayedFrames(), 7056 + 882 + 19 * 882);
}

// After the prefill 7,056 frames wait in the ring. A skip past them throws them away (the cursor
// goes to the write position) and mixes the rest into nothing in whole 882-frame fragments, the
// nearest number; a shorter skip is mixed into nothing after them.
struct SkipCase {
    const char* name;
    std::int64_t frames;
    std::int64_t played;  // DsRaw_PlayedFrames after the update
    bool cursorMoved;
};

const SkipCase skipCases[] = {
    {"nothing asked", 0, 0, false},
    {"less than waits: two fragments after it", 2000, 1764, false},
    {"what waits and a fragment", 7056 + 882, 7938, true},
    {"what waits and 1.4 fragments: one", 7056 + 1234, 7938, true},
    {"ten seconds", 441000, 441000, true},
};

TEST_F(DsRawDriverTest, ASkipThrowsAwayWhatWaitsWhenItReachesPastAndMixesTheRestInWholeFragments) {
    for (const SkipCase& c : skipCases) {
        SCOPED_TRACE(c.name);
        start();
        DsRaw_Skip(c.frames);
        DsRaw_Update();
        EXPECT_EQ(DsRaw_PlayedFrames(), c.played);
        EXPECT_EQ(sound.calls("setCurrentPosition 28224").size(), c.cursorMoved ? 1u : 0u);
        // The chase fills the lead again, the same fragments on from the write position.
        EXPECT_EQ(sound.calls("lock").size(), c.cursorMoved ? 8u : 0u);
        DsRaw_PlayStop();
        DsRaw_Exit();
        started = false;
    }
}

TEST_F(DsRawDriverTest, UpdateDoesNothingWithoutAPlayCursorAndRetriesARefusedLockInPlace) {
    start();
    sound.setPlayCursor(4);
    sound.refused = {"getCurrentPosition"};
    DsRaw_Update();
    EXPECT_TRUE(sound.calls("lock").empty());

    sound.refused = {lockOf(28224, 3528)};
    DsRaw_Update();
    sound.refused.clear();
    DsRaw_Update();
    EXPECT_EQ(sound.calls("lock"), (std::vector<std::string>{lockOf(28224, 3528), lockOf(28224, 3528)}));
    EXPECT_EQ(sound.calls("unlock"), (std::vector<std::string>{"unlock 28224 3528"}));
}

// Writes are stamped with a running frame number (from 1; 0 is silence) as they land, so what
// the device plays shows whether it is the mixed sound in order.
class DsRawCatchUpTest : public DsRawDriverTest {
protected:
    // The mixer's writes since the last call; clearing the whole ring is no music.
    void stampWrites() {
        for (const std::string& entry : sound.calls("unlock")) {
            std::uint32_t offset = 0, bytes = 0;
            std::sscanf(entry.c_str(), "unlock %u %u", &offset, &bytes);
            if (bytes == sound.ring->size()) continue;
            for (std::uint32_t at = offset; at < offset + bytes; at += 4, ++stamp)
                std::memcpy(ringBegin() + at, &stamp, 4);
        }
        sound.log.clear();
    }
    // The frames played: stamps from first on, each following the one before, and silence; the
    // count of silent frames.
    std::uint32_t silentFramesInOrder(std::uint32_t first) {
        std::uint32_t expected = first, silent = 0;
        for (std::size_t at = 0; at + 4 <= sound.played.size(); at += 4) {
            std::uint32_t frame = 0;
            std::memcpy(&frame, sound.played.data() + at, 4);
            if (frame == 0) ++silent;
            else if (frame == expected) ++expected;
            else ADD_FAILURE() << "frame " << at / 4 << " is stamp " << frame << ", not " << expected;
        }
        return silent;
    }
    std::uint32_t stamp = 1;
};

struct CatchUpCase {
    const char* name;
    std::uint32_t playedBytes;  // by the device between two updates; 0: the cursor is put there
    Writes writes;              // by the one update that follows
    std::uint32_t underRuns;
};

// After the prefill the write position is 28,224, half the 56,448-byte ring ahead.
const CatchUpCase catchUpCases[] = {
    {"one fragment behind", 3528, fragmentsFrom(28224, 1), 0},
    {"two fragments behind", 2 * 3528, fragmentsFrom(28224, 2), 0},
    {"eight fragments behind: the lead all played", 8 * 3528, fragmentsFrom(28224, 8), 0},
    {"more than the whole ring behind: silence after the lead", 2 * 56448 + 1000, fragmentsFrom(28224, 8), 1},
    {"the cursor exactly at the write position", 0, fragmentsFrom(28224, 8), 0},
};

TEST_F(DsRawCatchUpTest, OneUpdateCatchesUpAndTheDeviceNeverPlaysAgainWhatItPlayed) {
    for (const CatchUpCase& c : catchUpCases) {
        SCOPED_TRACE(c.name);
        sound.played.clear();
        stamp = 1;
        ASSERT_EQ(DsRaw_Init(), 0);
        ASSERT_EQ(DsRaw_PlayStart(), 0);
        stampWrites();
        if (c.playedBytes) sound.play(c.playedBytes);
        else sound.setPlayCursor(28224);  // past the prefill, which is never played
        DsRaw_Update();
        EXPECT_EQ(sound.calls("lock"), locksOf(c.writes));
        stampWrites();
        sound.play(56448 + 3528);  // all that was written since, then silence again
        const std::uint32_t played = std::uint32_t(sound.played.size() / 4);
        const std::uint32_t mixed = stamp - 1;
        const std::uint32_t skipped = c.playedBytes ? 0 : 7056;
        EXPECT_EQ(silentFramesInOrder(1 + skipped), played - (mixed - skipped));
        EXPECT_EQ(sound.underRuns(SoundDeviceDouble::streamBuffer), c.underRuns + 1);
        DsRaw_PlayStop();
        DsRaw_Exit();
    }
}

TEST_F(DsRawDriverTest, AtARateThatIsNotAMultipleOf50HzEveryWriteStartsOnAFrame) {
    configure(11025, stereo16, 16);  // a fiftieth of a second is 220.5 frames
    start();
    for (int update = 0; update < 100; ++update) {
        sound.play(880);
        DsRaw_Update();
    }
    const std::vector<std::string> locks = sound.calls("lock");
    ASSERT_EQ(locks.size(), 100u);
    for (const std::string& lock : locks) {
        std::uint32_t offset = 0, bytes = 0;
        std::sscanf(lock.c_str(), "lock %u %u", &offset, &bytes);
        EXPECT_EQ(offset % 4, 0u) << lock;
        EXPECT_EQ(bytes, 880u) << lock;
    }
}

}  // namespace
