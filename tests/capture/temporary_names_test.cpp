// The temporary's name: fitted to the longest name a folder takes, and recognised again.
#include "capture/temporary_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PatternCase {
    const char* name;
    std::string file;
    // The longest name allowed, in bytes rather than characters, which matters once a name holds
    // UTF-8.
    std::size_t nameMax;
    std::string pattern;
};

void PrintTo(const PatternCase& patternCase, std::ostream* out) { *out << patternCase.name; }

class TemporaryPattern : public ::testing::TestWithParam<PatternCase> {};

// The pid is fixed at 4321, so the whole pattern can be compared as text. The length is checked on
// its own as well, which also catches a table entry that is itself too long.
TEST_P(TemporaryPattern, FitsTheFolderAndKeepsTheExtension) {
    const std::string pattern = temporaryNamePattern(GetParam().file, 4321, GetParam().nameMax);
    EXPECT_EQ(pattern, GetParam().pattern);
    EXPECT_LE(pattern.size(), GetParam().nameMax);
}

const std::string longName = std::string(251, 'a') + ".mkv";  // 255: the longest legal name
// "é" is two bytes, the cut (at 238) falls between them: it moves before the character.
const std::string accented = std::string(237, 'a') + "\xC3\xA9" + std::string(12, 'b') + ".mp4";

// A pattern is a dot, the file's name, the pid, six X's and the extension again. Around the name
// that takes 1 + 12 + 4 = 17 bytes for a four-digit pid and ".mkv", leaving 255 - 17 = 238 for the
// name. The accented name stops at 237, so its pattern is 254 bytes long.
INSTANTIATE_TEST_SUITE_P(
    Table, TemporaryPattern,
    ::testing::Values(PatternCase{"Short", "intro.mp4", 255, ".intro.mp4.4321-XXXXXX.mp4"},
                      PatternCase{"NoExtension", "intro", 255, ".intro.4321-XXXXXX"},
                      PatternCase{"LongestLegal", longName, 255, "." + std::string(238, 'a') + ".4321-XXXXXX.mkv"},
                      PatternCase{"CutBeforeACharacter", accented, 255,
                                  "." + std::string(237, 'a') + ".4321-XXXXXX.mp4"}),
    [](const auto& info) { return std::string(info.param.name); });

struct OwnerCase {
    const char* name;
    std::string file;
    pid_t owner;  // 0: not a temporary of ours
};

void PrintTo(const OwnerCase& ownerCase, std::ostream* out) { *out << ownerCase.name; }

class TemporaryOwner : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(TemporaryOwner, IsReadFromOurNamesOnly) { EXPECT_EQ(temporaryOwner(GetParam().file), GetParam().owner); }

// A name counts as ours only with the leading dot, a numeric pid, six letters or digits after the
// hyphen and a video extension, in upper case too. The shortened name has no extension before its
// pid, since the cut can remove it. A stranger's hidden video must give 0, or it would pass for
// one of our temporaries.
INSTANTIATE_TEST_SUITE_P(Table, TemporaryOwner,
                         ::testing::Values(OwnerCase{"Ours", ".intro.mp4.4321-a1B2c3.mp4", 4321},
                                           OwnerCase{"OursShortened", ".aaa.77-zzzzzz.WEBM", 77},
                                           OwnerCase{"NotHidden", "intro.mp4.4321-a1B2c3.mp4", 0},
                                           OwnerCase{"NotAVideo", ".intro.mp4.4321-a1B2c3.txt", 0},
                                           OwnerCase{"NoPid", ".intro.mp4.-a1B2c3.mp4", 0},
                                           OwnerCase{"PidNotANumber", ".intro.mp4.43x1-a1B2c3.mp4", 0},
                                           OwnerCase{"RandomPartTooShort", ".intro.mp4.4321-a1B2.mp4", 0},
                                           OwnerCase{"RandomPartNotRandom", ".intro.mp4.4321-a1.2c3.mp4", 0},
                                           OwnerCase{"SomeonesHiddenVideo", ".holiday.mp4", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LeftOverCase {
    const char* name;
    // How long before now the file was last written to.
    std::time_t idleSeconds;
    bool ownerRunning;
    bool leftOver;
};

void PrintTo(const LeftOverCase& leftOverCase, std::ostream* out) { *out << leftOverCase.name; }

class LeftOverTemporary : public ::testing::TestWithParam<LeftOverCase> {};

TEST_P(LeftOverTemporary, OnlyWhenIdleLongEnough) {
    // A fixed time instead of the clock keeps the cases repeatable; 5 idle seconds become
    // 1799999995.
    const std::time_t now = 1800000000;
    EXPECT_EQ(isLeftOver(now - GetParam().idleSeconds, now, GetParam().ownerRunning), GetParam().leftOver);
}

// An owner that is gone is not enough while the file is fresh, and a running one protects it for
// an hour but not for a day. Pids are reused, so a running process with that number need not be
// the one that wrote the file. The table leaves the exact limits open: between 5 s and an hour
// without an owner, between an hour and a day with one.
INSTANTIATE_TEST_SUITE_P(Table, LeftOverTemporary,
                         ::testing::Values(LeftOverCase{"JustWrittenOwnerGone", 5, false, false},
                                           LeftOverCase{"IdleAnHourOwnerGone", 3600, false, true},
                                           LeftOverCase{"IdleAnHourOwnerRunning", 3600, true, false},
                                           LeftOverCase{"IdleADayOwnerRunning", 86400, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
