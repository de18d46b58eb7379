// The committed module as libmikmod's ProTracker loader and player see it.
#include <cmath>
#include <algorithm>
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "sound/module_render.h"
#include "tests/assets/asset_files.h"

namespace {

// Checks the module both as stored bytes and as played sound. The byte tests read the song's order
// table and patterns directly; playSong runs the player in 10 ms steps until 10 s after the first
// loop and gathers position and loudness in a SongRun. MusicSong does that long render once for
// its suite and shares the result, so its tests must only read it.
constexpr std::uint16_t mixFreq = 44100;     // Hz
constexpr std::uint16_t introMode = 0x020F;  // soft music and effects, stereo, 16 bits, interpolated
constexpr std::size_t step = 441;            // frames, 10 ms

class MusicModule : public testing::Test {
protected:
    MusicModule() : bytes_(assettest::committedAsset("music.mod")) {}
    std::vector<std::uint8_t> bytes_;
};

TEST_F(MusicModule, LoadsAsFourChannelProTrackerWithoutError) {
    // Must stay an ASSERT: the signature at offset 1080 is read below.
    ASSERT_GE(bytes_.size(), 1084u);
    EXPECT_LE(bytes_.size(), 64u * 1024u);
    EXPECT_EQ(0, std::memcmp(&bytes_[1080], "M.K.", 4));
    // The error number is a global that keeps its last value, so one left by an earlier failed
    // load would spoil the check below.
    MikMod_errno = 0;
    ModuleRender render(bytes_.data(), bytes_.size(), mixFreq, introMode);
    const MODULE* module = render.module();
    ASSERT_NE(module, nullptr) << MikMod_strerror(MikMod_errno);
    EXPECT_EQ(MikMod_errno, 0);
    EXPECT_STREQ(module->modtype, "Protracker");
    EXPECT_EQ(module->numchn, 4);
    EXPECT_GE(module->numpat, 8);
    EXPECT_GE(module->numpos, module->numpat);
}

TEST_F(MusicModule, HasAtLeastEightDistinctPatterns) {
    const int positions = bytes_[950];
    int stored = 0;
    // Byte 950 is the number of positions and the order table starts at 952. The highest pattern
    // number plus one gives the patterns stored, so an order of 0, 1, 0, 3 means 4, including
    // pattern 2, which is never played.
    for (int position = 0; position < positions; ++position) stored = std::max(stored, bytes_[952 + position] + 1);
    ASSERT_GE(bytes_.size(), 1084u + stored * 1024u);
    // Patterns are compared by content, so copies of one pattern count once.
    std::set<std::vector<std::uint8_t>> distinct;
    for (int pattern = 0; pattern < stored; ++pattern) {
        const auto first = bytes_.begin() + 1084 + pattern * 1024;
        distinct.emplace(first, first + 1024);
    }
    EXPECT_GE(distinct.size(), 8u);
}

// The first row played sets speed (F below 0x20) and tempo (F from 0x20) explicitly.
TEST_F(MusicModule, FirstRowSetsSpeedAndTempo) {
    const std::uint8_t firstPattern = bytes_[952];
    // The song starts with the first entry of the order table, which need not be pattern 0;
    // pattern 2, for example, begins at 1084 + 2048 = 3132.
    const std::size_t row0 = 1084 + firstPattern * 1024u;
    bool speed = false, tempo = false;
    for (int channel = 0; channel < 4; ++channel) {
        const std::uint8_t* cell = &bytes_[row0 + channel * 4];
        // A cell has four bytes: the low half of the third is the effect, the fourth its
        // parameter. Speed and tempo may stand in different channels, hence the flags gathered
        // over all four.
        if ((cell[2] & 0x0F) != 0xF) continue;
        speed |= cell[3] > 0 && cell[3] < 0x20;
        tempo |= cell[3] >= 0x20;
    }
    EXPECT_TRUE(speed);
    EXPECT_TRUE(tempo);
}

// One run of the song as the intro plays it: where it loops and how loud each 0.1 s is.
struct SongRun {
    // Stays 0 while no loop has been seen, which playSong also uses as its test for that.
    double loopSeconds = 0;        // when the player first went back to position 0
    int positionAfterLoop = -1;    // where it was 10 s after that
    bool activeAfterLoop = false;
    std::vector<double> blockRms;  // per 0.1 s, both channels
};

SongRun playSong(const std::vector<std::uint8_t>& bytes) {
    SongRun run;
    ModuleRender render(bytes.data(), bytes.size(), mixFreq, introMode);
    MODULE* module = render.module();
    // The untouched defaults fail the tests that follow: no loop, no activity and no blocks.
    if (!module) return run;
    std::size_t frames = 0;
    int lastPosition = module->sngpos;
    double energy = 0;
    const std::size_t limit = 200u * mixFreq;  // frames; far beyond any loop the test accepts
    while (frames < limit && (run.loopSeconds == 0 || frames < (run.loopSeconds + 10) * mixFreq)) {
        for (std::int16_t s : render.render(step)) energy += static_cast<double>(s) * s;
        frames += step;
        // A block is 4410 frames, exactly ten steps of 441. A step that does not divide the block
        // would make this miss block ends and merge their energy.
        if (frames % (mixFreq / 10) == 0) {
            // Divided by 8820, the samples of both channels in one block.
            run.blockRms.push_back(std::sqrt(energy / (mixFreq / 10 * 2)));
            energy = 0;
        }
        // The position is looked at after each step, so the time found is up to 10 ms late. Later
        // loops leave the first time as it is.
        if (module->sngpos < lastPosition && run.loopSeconds == 0)
            run.loopSeconds = static_cast<double>(frames) / mixFreq;
        lastPosition = module->sngpos;
    }
    run.positionAfterLoop = module->sngpos;
    // Asks libmikmod's global player, so it has to come before render is destroyed.
    run.activeAfterLoop = Player_Active();
    return run;
}

class MusicSong : public MusicModule {
protected:
    static void SetUpTestSuite() { run_ = playSong(assettest::committedAsset("music.mod")); }
    static SongRun run_;
};
SongRun MusicSong::run_;

TEST_F(MusicSong, PlaysAtLeast100SecondsThenLoopsToItsStartAndGoesOn) {
    EXPECT_GE(run_.loopSeconds, 100.0);
    EXPECT_TRUE(run_.activeAfterLoop);
    EXPECT_GE(run_.positionAfterLoop, 1) << "the song did not carry on after its loop";
}

TEST_F(MusicSong, NoFiveSecondWindowOfTheFirst100SecondsIsSilent) {
    ASSERT_GE(run_.blockRms.size(), 1000u);
    double quietest = 1e9;
    // Windows slide by one block, 0.1 s, from start 0 to 950, so a quiet stretch across a 5 s
    // boundary is found too.
    for (std::size_t start = 0; start + 50 <= 1000; ++start) {
        double energy = 0;
        // Blocks are equally long, so the mean of their squared RMS values is the window's squared
        // RMS.
        for (std::size_t b = start; b < start + 50; ++b) energy += run_.blockRms[b] * run_.blockRms[b];
        quietest = std::min(quietest, std::sqrt(energy / 50));
    }
    EXPECT_GT(quietest, 500.0) << "RMS of the quietest window, of 32767";
}

}  // namespace
