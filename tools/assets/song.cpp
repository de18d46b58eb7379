// The patterns in song order of first use, then the order list.
#include "tools/assets/song.h"

#include "tools/assets/instruments.h"
#include "tools/assets/pattern_builder.h"

namespace assets {
namespace {

// Pans of the lead and the chords, either side of the middle.
constexpr std::uint8_t leadPan = 0xA0;
constexpr std::uint8_t chordPan = 0x60;

const std::vector<std::string> verse = {"Am", "F", "C", "G"};
const std::vector<std::string> chorus = {"F", "G", "Em", "Am"};
const std::vector<std::string> turnaround = {"Dm", "G", "C", "E"};
const std::vector<std::string> rise = {"F", "G", "Dm", "E"};
const std::vector<std::string> answer = {"Am", "F", "Dm", "E"};
const std::vector<std::string> lament = {"F", "C", "Dm", "E"};

// Drum bars, 16 rows each. A crash rings for 4 rows and an open hat for 2 before the
// next hit on the drum channel, so neither is cut.
const std::string groove = "k.h.S.h.k.khS.hg";
const std::string grooveFill = "k.h.S.hgk.SgS.SS";
const std::string open = "k.o.S.h.k.o.S.hk";
const std::string crashOpen = "c...S.h.k.o.S.hk";
const std::string fourOnFloor = "k.h.k.h.k.h.k.h.";
const std::string silentBar = "................";

Pattern introFirst() {
    // Chords alone, a bell answering from the second bar; row 0 sets speed 6, tempo 125,
    // rows 0 and 1 the pans (0x00 left .. 0xFF right), again on every loop.
    return PatternBuilder()
        .effect(0, bassChannel, 0xF, 6)
        .effect(0, leadChannel, 0xF, 125)
        .effect(0, drumChannel, 0x8, 0x80)
        .effect(1, bassChannel, 0x8, 0x80)
        .effect(1, leadChannel, 0x8, leadPan)
        .effect(1, chordChannel, 0x8, chordPan)
        .chords(verse, "x...x...x...x...")
        .melody(leadChannel, bell, "-:16 E-3:8 D-3:8 C-3:8 E-3:8 D-3:16", 40)
        .drums(silentBar + silentBar + "....h.......h..." + "....h.......h.h.")
        .pattern();
}

Pattern introSecond() {
    return PatternBuilder()
        .chords(verse, "x...x...x...x.x.")
        .bass(verse, "x...............", 40)
        .melody(leadChannel, bell, "E-3:4 A-3:4 G-3:8 F-3:8 E-3:8 G-3:8 C-3:8 D-3:8 B-2:8", 44)
        .drums("k.h.....h.h.....k.h.....h.h.....k.h.....h.h.....k.h.....h.h.s.s.")
        .pattern();
}

Pattern build() {
    // The first change of harmony, as the light bursts come up.
    return PatternBuilder()
        .chords(rise, "x..x..x...x..x..")
        .bass(rise, "x.x.x.x.x.x.x.x.", 44)
        .drums(fourOnFloor + fourOnFloor + fourOnFloor + "k.h.S.hgS.SgS.SS")
        .pattern();
}

Pattern verseQuestion() {
    return PatternBuilder()
        .chords(verse, "x..x..x...x..x..")
        .bass(verse, "x..x..x...x.o.x.", 48)
        .melody(leadChannel, lead,
                "A-2:2 C-3:2 E-3:4 D-3:2 C-3:2 E-3:4 "
                "F-3:6 E-3:2 C-3:4 A-2:4 "
                "G-2:2 C-3:2 E-3:4 G-3:4 E-3:2 C-3:2 "
                "D-3:10 r:2 B-2:2 C-3:2",
                33)
        .drums(groove + groove + groove + grooveFill)
        .pattern();
}

Pattern verseAnswer() {
    // Answers on the subdominant and ends on the dominant, back into the question.
    return PatternBuilder()
        .chords(answer, "x..x..x...x..x..")
        .bass(answer, "x..x..x...x.o.x.", 48)
        .melody(leadChannel, lead,
                "E-3:4 A-3:4 G-3:2 E-3:2 C-3:4 "
                "F-3:4 E-3:2 D-3:2 C-3:4 A-2:4 "
                "F-3:4 D-3:2 E-3:2 F-3:4 A-3:4 "
                "G#3:4 E-3:2 D-3:2 B-2:4 r:4",
                33)
        .drums(groove + groove + groove + grooveFill)
        .pattern();
}

Pattern chorusFirst() {
    return PatternBuilder()
        .chords(chorus, "x.x.x.x.x.x.x.x.")
        .bass(chorus, "x.x.o.x.x.x.o.x.", 52)
        .melody(leadChannel, lead,
                "A-3:6 G-3:2 F-3:4 C-3:4 "
                "B-3:6 A-3:2 G-3:4 D-3:4 "
                "G-3:6 E-3:2 B-2:4 E-3:4 "
                "C-3:4 B-2:2 A-2:10",
                39)
        .drums(crashOpen + open + open + grooveFill)
        .pattern();
}

Pattern chorusTurn() {
    return PatternBuilder()
        .chords(turnaround, "x.x.x.x.x.x.x.x.")
        .bass(turnaround, "x.x.o.x.x.x.o.x.", 52)
        .melody(leadChannel, lead,
                "A-3:6 G-3:2 F-3:4 D-3:4 "
                "B-3:4 A-3:4 G-3:4 F-3:2 G-3:2 "
                "E-3:6 D-3:2 C-3:4 E-3:4 "
                "B-3:4 G#3:4 E-3:4 B-2:4",
                39)
        .drums(crashOpen + open + open + "k.o.S.hgk.SgSSSS")
        .pattern();
}

Pattern breakdown() {
    // Drums out but a soft hat; long bass and chords in a darker turn; the bell again.
    return PatternBuilder()
        .chords(lament, "x.......x.......")
        .bass(lament, "x.......x.......", 40)
        .melody(leadChannel, bell, "A-3:8 F-3:8 G-3:8 E-3:4 C-3:4 F-3:8 A-3:8 G#3:12 B-2:4", 44)
        .drums("c...h.......h...........h.......h.......h.......h...h...h.h.h.h.")
        .pattern();
}

Pattern riseToChorus() {
    // Long lead notes over a snare roll that grows from quarters to sixteenths.
    return PatternBuilder()
        .chords(rise, "x...x...x...x...")
        .bass(rise, "x.x.x.x.x.x.x.x.", 48)
        .melody(leadChannel, lead, "C-3:16 D-3:16 F-3:16 G#3:8 B-3:8", 36)
        .drums("k...s...k...s..." "k.s.k.s.k.s.k.s." "kgsgkgsgsgsgsgsg" "SsSsSSSSSSSSSSSS")
        .pattern();
}

Pattern verseHigh() {
    return PatternBuilder()
        .chords(verse, "x..x..x...x..x..")
        .bass(verse, "x..x..x...x.o.x.", 48)
        .melody(leadChannel, lead,
                "A-3:2 G-3:2 E-3:4 D-3:2 C-3:2 E-3:2 A-3:2 "
                "C-3:2 F-3:4 A-3:2 G-3:4 F-3:2 E-3:2 "
                "E-3:2 G-3:2 C-3:2 E-3:2 G-3:6 A-3:2 "
                "B-3:8 A-3:2 G-3:2 D-3:4",
                35)
        .drums(groove + grooveFill + groove + "k.h.S.hgk.SgS.SS")
        .pattern();
}

Pattern chorusLast() {
    return PatternBuilder()
        .chords(chorus, "x.x.x.x.x.x.x.x.")
        .bass(chorus, "x.x.o.x.x.x.o.x.", 52)
        .melody(leadChannel, lead,
                "A-3:2 G-3:2 A-3:4 C-3:2 F-3:2 A-3:4 "
                "B-3:2 A-3:2 B-3:4 D-3:2 G-3:2 B-3:4 "
                "G-3:4 E-3:4 B-3:4 G-3:4 "
                "A-3:12 r:4",
                41)
        .drums(crashOpen + open + crashOpen + grooveFill)
        .pattern();
}

Pattern outro() {
    // The band leaves bar by bar, down to the chords and bell the song starts with;
    // the last row jumps back to the first position.
    return PatternBuilder()
        .chords(verse, "x...x...x...x...")
        .bass(verse, "x.......x......." "x.......x......." "x..............." "-...............", 40)
        .melody(leadChannel, bell, "A-3:8 E-3:8 F-3:8 C-3:8 E-3:8 G-3:8 D-3:16", 40)
        .drums("c...S.h.k.h.S.h." "k...S...k...S..." "....h.......h..." + silentBar)
        .effect(63, drumChannel, 0xB, 0)
        .pattern();
}

}  // namespace

Module composeSong() {
    Module module;
    module.title = "morvenhal tik 2004";
    module.samples = makeInstruments();
    module.patterns = {
        introFirst(),    // 0
        introSecond(),   // 1
        build(),         // 2
        verseQuestion(), // 3
        verseAnswer(),   // 4
        chorusFirst(),   // 5
        chorusTurn(),    // 6
        breakdown(),     // 7
        riseToChorus(),  // 8
        verseHigh(),     // 9
        chorusLast(),    // 10
        outro(),         // 11
    };
    module.order = {0, 1, 2, 3, 4, 3, 9, 5, 6, 7, 8, 5, 10, 11};
    return module;
}

}  // namespace assets
