#include "tests/sound/square_chords.h"

#include "tools/assets/protracker_module.h"

namespace musictest {

std::vector<std::uint8_t> squareChordsModule() {
    assets::Sample square;
    square.name = "square";
    // Signed 8-bit; its last byte differs so a short read would show.
    for (int i = 0; i < squareChordsSampleBytes; ++i)
        square.data.push_back(std::int8_t(i < squareChordsSampleBytes / 2 ? 0x50 : -0x50));
    square.data.back() = -0x60;
    square.loopLength = squareChordsSampleBytes;

    // Periods of C-2, E-2, G-2, C-3 and a walk down; one note every 8 rows per channel.
    const std::uint16_t periods[] = {428, 339, 285, 214, 240, 269, 302, 320};
    assets::Pattern pattern{};
    for (int row = 0; row < assets::rowsPerPattern; row += 8)
        for (int channel = 0; channel < assets::channelCount; ++channel)
            pattern[row][channel] = {periods[(row / 8 + channel * 2) % 8], 1, 0, 0};

    assets::Module module;
    module.title = squareChordsTitle;
    module.samples = {square};
    module.patterns = {pattern};
    module.order = {0};
    return assets::encodeModule(module);
}

}  // namespace musictest
