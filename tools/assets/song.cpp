// The patterns in song order of first use, then the order list.
#include "tools/assets/song.h"

#include "tools/assets/instruments.h"
#include "tools/assets/pattern_builder.h"

namespace assets {
namespace {

const std::vector<std::string> verse = {"Am", "F", "C", "G"};
const std::vector<std::string> chorus = {"F", "G", "Em", "Am"};
const std::vector<std::string> turnaround = {"Dm", "G", "C", "E"};
const std::vector<std::string> rise = {"F", "G", "Dm", "E"};

// Drum bars, 16 rows each.
const std::string groove = "k.h.S.h.k.khS.hg";
const std::string grooveFill = "k.h.S.hgk.SgS.SS";
const std::string open = "k.o.S.h.k.o.S.hk";
const std::string crashOpen = "c.o.S.h.k.o.S.hk";
const std::string fourOnFloor = "k.h.k.h.k.h.k.h.";
const std::string silentBar = "................";

Pattern introFirst() {
    // Chords alone, a bell answering from the second bar; row 0 sets speed 6, tempo 125.
    return PatternBuilder()
        .chords(verse, "x...x...x...x...")
        .melody(leadChannel, bell, "-:16 E-3:8 D-3:8 C-3:8 E-3:8 D-3:16", 40)
        .drums(silentBar + silentBar + "....h.......h..." + "....h.......h.h.")
        .effect(0, bassChannel, 0xF, 6)
        .effect(0, leadChannel, 0xF, 125)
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
    return PatternBuilder()
        .chords(verse, "x..x..x...x..x..")
        .bass(verse, "x.x.x.x.x.x.x.x.", 44)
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
                40)
        .drums(groove + groove + groove + grooveFill)
        .pattern();
}

Pattern verseAnswer() {
    return PatternBuilder()
        .chords(verse, "x..x..x...x..x..")
        .bass(verse, "x..x..x...x.o.x.", 48)
        .melody(leadChannel, lead,
                "E-3:4 A-3:4 G-3:2 E-3:2 C-3:4 "
                "F-3:4 E-3:2 D-3:2 C-3:4 A-2:4 "
                "G-2:4 C-3:2 D-3:2 E-3:4 G-3:4 "
                "F-3:4 E-3:2 D-3:2 B-2:4 r:4",
                40)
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
                48)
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
                48)
        .drums(crashOpen + open + open + "k.o.S.hgk.SgSSSS")
        .pattern();
}

Pattern breakdown() {
    // Drums out but a soft hat; long bass and chords; the bell again.
    return PatternBuilder()
        .chords(verse, "x.......x.......")
        .bass(verse, "x.......x.......", 40)
        .melody(leadChannel, bell, "E-3:8 C-3:8 A-2:8 C-3:4 D-3:4 E-3:8 G-3:8 D-3:12 B-2:4", 44)
        .drums("c...h.......h...........h.......h.......h.......h...h...h.h.h.h.")
        .pattern();
}

Pattern riseToChorus() {
    // Long lead notes over a snare roll that grows from quarters to sixteenths.
    return PatternBuilder()
        .chords(rise, "x...x...x...x...")
        .bass(rise, "x.x.x.x.x.x.x.x.", 48)
        .melody(leadChannel, lead, "C-3:16 D-3:16 F-3:16 G#3:8 B-3:8", 44)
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
                42)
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
                50)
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
        .drums("c.h.S.h.k.h.S.h." "k...S...k...S..." "....h.......h..." + silentBar)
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
