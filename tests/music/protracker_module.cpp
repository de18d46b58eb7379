#include "tests/music/protracker_module.h"

#include <cstring>

namespace testsupport {
namespace {

void putWordBE(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
    out[at] = std::uint8_t(value >> 8);
    out[at + 1] = std::uint8_t(value);
}

}  // namespace

std::vector<std::uint8_t> protrackerModule() {
    constexpr std::size_t headerBytes = 20 + 31 * 30 + 1 + 1 + 128 + 4;  // 1084
    constexpr std::size_t patternBytes = 64 * 4 * 4;                     // rows x channels x 4 bytes
    std::vector<std::uint8_t> module(headerBytes + patternBytes + protrackerSampleBytes, 0);
    std::memcpy(module.data(), protrackerTitle, sizeof protrackerTitle - 1);

    // Sample 1: its length, loop start and loop length count 16-bit words.
    const std::size_t sample = 20;
    std::memcpy(&module[sample], "square", 6);
    putWordBE(module, sample + 22, protrackerSampleBytes / 2);
    module[sample + 25] = 64;  // volume
    putWordBE(module, sample + 26, 0);
    putWordBE(module, sample + 28, protrackerSampleBytes / 2);
    for (int unused = 1; unused < 31; ++unused) putWordBE(module, 20 + unused * 30 + 28, 1);  // no loop

    module[950] = 1;    // song length: one order
    module[951] = 127;  // restart byte
    module[952] = 0;    // order 0: pattern 0
    std::memcpy(&module[1080], "M.K.", 4);

    // Periods of C-2, E-2, G-2, C-3 and a walk down; one note every 8 rows per channel.
    const std::uint16_t periods[] = {428, 339, 285, 214, 240, 269, 302, 320};
    for (int row = 0; row < 64; row += 8) {
        for (int channel = 0; channel < 4; ++channel) {
            const std::uint16_t period = periods[(row / 8 + channel * 2) % 8];
            const std::size_t cell = headerBytes + (std::size_t(row) * 4 + channel) * 4;
            module[cell] = std::uint8_t(period >> 8);  // sample number's high nibble is 0
            module[cell + 1] = std::uint8_t(period);
            module[cell + 2] = 0x10;  // sample 1, no effect
        }
    }

    // A square wave, signed 8-bit; its last byte differs so a short read would show.
    std::uint8_t* wave = &module[headerBytes + patternBytes];
    for (int i = 0; i < protrackerSampleBytes; ++i) wave[i] = i < protrackerSampleBytes / 2 ? 0x50 : 0xB0;
    wave[protrackerSampleBytes - 1] = 0xA0;
    return module;
}

}  // namespace testsupport
