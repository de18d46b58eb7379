// Writes tracker notation into one pattern: drum rows, bass and chord rhythms, melodies.
#pragma once

#include <string>
#include <vector>

#include "tools/assets/instruments.h"
#include "tools/assets/protracker_module.h"

namespace assets {

// Amiga period of a note written as in a tracker, "C-1" .. "B-3" or "C#2".
std::uint16_t periodOf(const std::string& note);

// The channels' parts. Amiga players pan 0 and 3 left, 1 and 2 right: bass and lead
// stand on opposite sides there, and so do drums and chords. The song's first rows
// set pans of its own (8xx), which libmikmod follows: bass and drums in the middle,
// the lead a little right, the chords a little left.
enum Channel { bassChannel = 0, leadChannel = 1, drumChannel = 2, chordChannel = 3 };

class PatternBuilder {
public:
    // One character per row, '|' between bars ignored. 'k' kick, 'S' snare, 's' soft
    // snare, 'g' ghost snare, 'h' hat, 'o' open hat, 'c' crash, '.' none.
    // The volume of each hit is written with Cxx.
    PatternBuilder& drums(const std::string& rows);

    // `chords` names one chord per bar (Am, F, C, G, Em, E, Dm). `rhythm` has 16 rows
    // per bar: 'x' strikes the root, 'o' its octave, '-' stops, '.' holds.
    PatternBuilder& bass(const std::vector<std::string>& chords, const std::string& rhythm, std::uint8_t volume);

    // Arpeggiated chords, 0xy on every row: 'x' strikes, '.' holds; every bar starts
    // with a strike. The strike plays at the chord sample's own volume. A row that
    // already holds an effect (a pan) plays the chord's lowest note alone.
    PatternBuilder& chords(const std::vector<std::string>& chords, const std::string& rhythm);

    // Notes with their length in rows: "A-2:4 C-3:2 r:2 -:4". 'r' stops the channel,
    // '-' leaves it alone. Notes of 6 rows or more get vibrato from their third row.
    PatternBuilder& melody(Channel channel, Instrument instrument, const std::string& notes, std::uint8_t volume,
                           int firstRow = 0);

    // One effect on one row; a cell keeps at most one effect.
    PatternBuilder& effect(int row, Channel channel, std::uint8_t command, std::uint8_t param);

    const Pattern& pattern() const { return pattern_; }

private:
    Cell& cell(int row, Channel channel) { return pattern_.at(row).at(channel); }
    void setEffect(Cell& target, std::uint8_t command, std::uint8_t param);

    Pattern pattern_{};
};

}  // namespace assets
