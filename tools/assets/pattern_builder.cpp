// Notation to cells. Rhythm strings hold 16 rows per bar, four bars per pattern.
#include "tools/assets/pattern_builder.h"

#include <map>
#include <sstream>
#include <stdexcept>

namespace assets {
namespace {

// ProTracker's periods at finetune 0, C-1 .. B-3.
constexpr std::uint16_t periods[36] = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
};

// Gives the index into `periods`, 0 for C-1 up to 35 for B-3: "C#2" is 1 * 12 + 1 = 13, period
// 404. Anything else throws, so callers can index the table without a check of their own.
int semitoneOf(const std::string& note) {
    static const std::map<std::string, int> names = {
        {"C-", 0}, {"C#", 1}, {"D-", 2}, {"D#", 3}, {"E-", 4}, {"F-", 5},
        {"F#", 6}, {"G-", 7}, {"G#", 8}, {"A-", 9}, {"A#", 10}, {"B-", 11},
    };
    // A text of the wrong length becomes a failed lookup and octave -1, so the single test below
    // rejects it together with unknown names.
    const auto name = note.size() == 3 ? names.find(note.substr(0, 2)) : names.end();
    const int octave = note.size() == 3 ? note[2] - '1' : -1;
    if (name == names.end() || octave < 0 || octave > 2) throw std::invalid_argument("not a note: " + note);
    return octave * 12 + name->second;
}

// How a chord is played: the bass note, and the lowest arpeggio note with the two
// steps above it in semitones (inversions keep the voicing around A-2; the chord
// sample sounds an octave below the lead at the same note).
struct ChordVoicing {
    const char* bassRoot;
    const char* arpeggioBase;
    // The high nibble is the middle note's step and the low nibble the top one's, as effect 0xy
    // takes them: 0x37 on A-2 adds C three and E seven semitones up.
    std::uint8_t arpeggioSteps;
};

// The reference points into a static map, so it stays valid after the call.
const ChordVoicing& voicingOf(const std::string& chord) {
    static const std::map<std::string, ChordVoicing> voicings = {
        // chord  bass    arpeggio  steps
        {"Am", {"A-1", "A-2", 0x37}},  // A C E
        {"F",  {"F-1", "F-2", 0x47}},  // F A C
        {"C",  {"C-1", "G-2", 0x59}},  // G C E
        {"G",  {"G-1", "G-2", 0x47}},  // G B D
        {"Em", {"E-1", "G-2", 0x49}},  // G B E
        {"E",  {"E-1", "G#2", 0x38}},  // G# B E
        {"Dm", {"D-1", "F-2", 0x49}},  // F A D
    };
    const auto found = voicings.find(chord);
    if (found == voicings.end()) throw std::invalid_argument("unknown chord: " + chord);
    return found->second;
}

std::string withoutBarLines(const std::string& rows) {
    std::string plain;
    for (char c : rows)
        if (c != '|') plain += c;
    return plain;
}

// The rhythm for the whole pattern: one bar's rhythm is repeated over all bars.
std::string rhythmRows(const std::string& rhythm) {
    std::string rows = withoutBarLines(rhythm);
    // Only a single bar is repeated; two or three bars fail the length test below.
    if (rows.size() == 16) rows = rows + rows + rows + rows;
    if (rows.size() != rowsPerPattern) throw std::invalid_argument("rhythm is not 1 or 4 bars: " + rhythm);
    return rows;
}

// Requires exactly four chords, which keeps the later index row / 16, 0 to 3, inside the vector.
std::vector<std::string> oneChordPerBar(const std::vector<std::string>& chords) {
    if (chords.size() != 4) throw std::invalid_argument("a pattern has four bars");
    return chords;
}

}  // namespace

std::uint16_t periodOf(const std::string& note) { return periods[semitoneOf(note)]; }

// Refuses to overwrite an effect, so parts that collide in a cell throw instead of silently losing
// a command. Command 0 with parameter 0 counts as empty; C00 does not, because its command is
// nonzero.
void PatternBuilder::setEffect(Cell& target, std::uint8_t command, std::uint8_t param) {
    if (target.effect || target.param) throw std::logic_error("two effects in one cell");
    target.effect = command;
    target.param = param;
}

// On the chord channel, call this before chords(): that method leaves an occupied cell's effect
// alone, but it fills every free one, and an effect added afterwards throws.
PatternBuilder& PatternBuilder::effect(int row, Channel channel, std::uint8_t command, std::uint8_t param) {
    setEffect(cell(row, channel), command, param);
    return *this;
}

PatternBuilder& PatternBuilder::drums(const std::string& rows) {
    struct Hit { Instrument instrument; std::uint8_t volume; };
    static const std::map<char, Hit> hits = {
        {'k', {kick, 64}},     {'S', {snare, 64}},    {'s', {snare, 44}}, {'g', {snare, 24}},
        {'h', {closedHat, 36}}, {'o', {openHat, 44}},  {'c', {crash, 52}},
    };
    const std::string plain = withoutBarLines(rows);
    // All 64 rows must be written out; a single bar is not repeated here as it is for bass and
    // chords.
    if (plain.size() != rowsPerPattern) throw std::invalid_argument("drums need 64 rows: " + rows);
    for (int row = 0; row < rowsPerPattern; ++row) {
        if (plain[row] == '.') continue;
        const auto hit = hits.find(plain[row]);
        if (hit == hits.end()) throw std::invalid_argument(std::string("unknown drum: ") + plain[row]);
        Cell& target = cell(row, drumChannel);
        target.period = periodOf("C-3");
        target.sample = hit->second.instrument;
        // The volume takes the cell's only effect slot, so a row with a hit cannot carry another
        // effect.
        setEffect(target, 0xC, hit->second.volume);
    }
    return *this;
}

PatternBuilder& PatternBuilder::bass(const std::vector<std::string>& chords, const std::string& rhythm,
                                     std::uint8_t volume) {
    const std::vector<std::string> bars = oneChordPerBar(chords);
    const std::string rows = rhythmRows(rhythm);
    for (int row = 0; row < rowsPerPattern; ++row) {
        // Each bar covers 16 rows: row 37 falls in bar 2 and takes the third chord.
        const int root = semitoneOf(voicingOf(bars[row / 16]).bassRoot);
        Cell& target = cell(row, bassChannel);
        switch (rows[row]) {
        case 'x':
        case 'o':
            // For Am the root A-1 is index 9, period 508, and 'o' gives index 21, period 254.
            // Every root in the voicing table lies in the lowest octave, so adding 12 stays within
            // `periods`.
            target.period = periods[root + (rows[row] == 'o' ? 12 : 0)];
            // Qualified because plain `bass` would name this member function.
            target.sample = assets::bass;
            setEffect(target, 0xC, volume);
            break;
        // Stops the note by setting its volume to 0; without a period or sample the cell starts
        // nothing new.
        case '-': setEffect(target, 0xC, 0); break;
        case '.': break;
        default: throw std::invalid_argument("unknown bass step: " + rhythm);
        }
    }
    return *this;
}

PatternBuilder& PatternBuilder::chords(const std::vector<std::string>& chords, const std::string& rhythm) {
    const std::vector<std::string> bars = oneChordPerBar(chords);
    const std::string rows = rhythmRows(rhythm);
    for (int row = 0; row < rowsPerPattern; ++row) {
        const ChordVoicing& voicing = voicingOf(bars[row / 16]);
        Cell& target = cell(row, chordChannel);
        if (rows[row] == 'x') {
            target.period = periodOf(voicing.arpeggioBase);
            target.sample = chord;
        } else if (rows[row] != '.' || row % 16 == 0) {
            throw std::invalid_argument("chord rhythm takes 'x' and '.', each bar from an 'x': " + rhythm);
        }
        // An arpeggio lasts only for its own row, so held rows repeat it with the current bar's
        // steps. The test keeps setEffect from throwing on a row that already has an effect.
        if (!target.effect && !target.param) setEffect(target, 0x0, voicing.arpeggioSteps);
    }
    return *this;
}

// Places the tokens end to end: from row 0, "A-2:4 C-3:2" starts notes on rows 0 and 4 and leaves
// the next at row 6. Rows after the last token stay as they were.
PatternBuilder& PatternBuilder::melody(Channel channel, Instrument instrument, const std::string& notes,
                                       std::uint8_t volume, int firstRow) {
    std::istringstream tokens(notes);
    std::string token;
    int row = firstRow;
    while (tokens >> token) {
        const auto colon = token.find(':');
        if (colon == std::string::npos) throw std::invalid_argument("note without length: " + token);
        const std::string note = token.substr(0, colon);
        const int length = std::stoi(token.substr(colon + 1));
        // A note may end exactly at row 64. The minimum length of 1 keeps two tokens from starting
        // on the same row.
        if (length < 1 || row + length > rowsPerPattern) throw std::invalid_argument("melody too long: " + notes);
        // A rest writes volume 0 on its first row only, whereas '-' writes nothing and lets the
        // previous note ring on.
        if (note == "r") {
            setEffect(cell(row, channel), 0xC, 0);
        } else if (note != "-") {
            Cell& start = cell(row, channel);
            start.period = periodOf(note);
            start.sample = instrument;
            setEffect(start, 0xC, volume);
            // The first row's slot already holds the volume. A note of 8 rows from row 0 gets
            // vibrato, speed 3 and depth 4, on rows 2 to 7.
            if (length >= 6)
                for (int held = row + 2; held < row + length; ++held) setEffect(cell(held, channel), 0x4, 0x34);
        }
        row += length;
    }
    return *this;
}

}  // namespace assets
