// A four-channel ProTracker ("M.K.") module in memory, and its file encoding.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace assets {

constexpr int channelCount = 4;
constexpr int rowsPerPattern = 64;
constexpr int maxSamples = 31;

// One channel of one row, as a tracker shows it.
struct Cell {
    std::uint16_t period = 0;  // Amiga period; 0 for no note
    std::uint8_t sample = 0;   // 1..31; 0 keeps the channel's sample
    std::uint8_t effect = 0;   // effect command 0x0..0xF
    std::uint8_t param = 0;    // effect parameter
};

using Row = std::array<Cell, channelCount>;
using Pattern = std::array<Row, rowsPerPattern>;

struct Sample {
    std::string name;               // at most 22 characters
    std::vector<std::int8_t> data;  // signed 8-bit PCM; even length
    std::uint8_t volume = 64;       // 0..64
    std::uint32_t loopStart = 0;    // bytes, even
    std::uint32_t loopLength = 0;   // bytes, even; 0 for a sample that plays once
};

struct Module {
    std::string title;                  // at most 20 characters
    std::vector<Sample> samples;        // sample 1 first
    std::vector<Pattern> patterns;
    std::vector<std::uint8_t> order;    // pattern number at each song position
};

// The module as a ProTracker file: 1084-byte header, patterns, sample data.
std::vector<std::uint8_t> encodeModule(const Module& module);

}  // namespace assets
