// Writes the ProTracker file layout; all words are big-endian, lengths in words.
#include "tools/assets/protracker_module.h"

#include <stdexcept>

namespace assets {
namespace {

// Appends a module to one growing byte vector in file order: title, sample headers, order table,
// signature, pattern cells, then sample data. Names, headers and the order table are padded to
// fixed widths, because a reader finds the fields by offset. Limits that do not hold throw
// std::invalid_argument, so the caller gets no partial file.
void putText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t width) {
    if (text.size() > width) throw std::invalid_argument("name too long: " + text);
    for (std::size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? text[i] : 0);
}

void putWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
    if (value > 0xFFFF) throw std::invalid_argument("value does not fit a word");
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void putSampleHeader(std::vector<std::uint8_t>& out, const Sample& sample) {
    // Headers count words but the data is written byte by byte, so an odd length would shift every
    // sample after it.
    if (sample.data.size() % 2 || sample.loopStart % 2 || sample.loopLength % 2)
        throw std::invalid_argument("odd sample length: " + sample.name);
    if (sample.loopStart + sample.loopLength > sample.data.size())
        throw std::invalid_argument("loop past the end: " + sample.name);
    putText(out, sample.name, 22);
    putWord(out, sample.data.size() / 2);
    out.push_back(0);  // finetune
    out.push_back(sample.volume);
    putWord(out, sample.loopStart / 2);
    putWord(out, sample.loopLength ? sample.loopLength / 2 : 1);  // 1 word: no loop
}

void putCell(std::vector<std::uint8_t>& out, const Cell& cell) {
    // The sample number is split: its high nibble shares the first byte with the period's top
    // bits, its low nibble the third with the effect. Sample 3 at period 214 with C24 becomes 00
    // D6 3C 24.
    out.push_back(static_cast<std::uint8_t>((cell.sample & 0xF0) | (cell.period >> 8)));
    out.push_back(static_cast<std::uint8_t>(cell.period));
    out.push_back(static_cast<std::uint8_t>(((cell.sample & 0x0F) << 4) | (cell.effect & 0x0F)));
    out.push_back(cell.param);
}

}  // namespace

std::vector<std::uint8_t> encodeModule(const Module& module) {
    if (module.samples.size() > maxSamples || module.order.empty() || module.order.size() > 128)
        throw std::invalid_argument("module out of ProTracker's limits");
    std::vector<std::uint8_t> out;
    putText(out, module.title, 20);
    // Unused slots get an empty header, which keeps the order table at its fixed offset.
    for (int i = 0; i < maxSamples; ++i)
        putSampleHeader(out, i < static_cast<int>(module.samples.size()) ? module.samples[i] : Sample{});
    out.push_back(static_cast<std::uint8_t>(module.order.size()));
    out.push_back(127);  // restart byte as ProTracker writes it
    for (int position = 0; position < 128; ++position)
        out.push_back(position < static_cast<int>(module.order.size()) ? module.order[position] : 0);
    for (char c : std::string("M.K.")) out.push_back(static_cast<std::uint8_t>(c));
    for (const Pattern& pattern : module.patterns)
        for (const Row& row : pattern)
            for (const Cell& cell : row) putCell(out, cell);
    // No separators are written: the data follows in header order, and only the header lengths
    // tell where each sample ends.
    for (const Sample& sample : module.samples)
        for (std::int8_t value : sample.data) out.push_back(static_cast<std::uint8_t>(value));
    return out;
}

}  // namespace assets
