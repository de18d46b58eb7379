// The committed module's samples and cells in the order the song plays them, read
// straight from the ProTracker file (1084-byte header, 1024-byte patterns).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace assettest {

struct ModuleSample {
    std::string name;
    std::size_t bytes = 0;
    std::size_t loopStart = 0;   // bytes
    std::size_t loopLength = 0;  // bytes; 2 or less for a sample that plays once
    std::vector<std::int8_t> data;
};

struct ModuleCell {
    int period = 0;  // 0: no note
    int sample = 0;  // 1-based; 0 keeps the channel's
    int effect = 0;
    int param = 0;
};

struct PlayedModule {
    std::vector<ModuleSample> samples;            // sample 1 first
    std::vector<std::array<ModuleCell, 4>> rows;  // every row of every position, in order
    // The 1-based number of the sample with this name, 0 when there is none.
    int sampleNamed(const std::string& name) const {
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (samples[i].name == name) return static_cast<int>(i + 1);
        return 0;
    }
};

inline PlayedModule readPlayedModule(const std::vector<std::uint8_t>& bytes) {
    PlayedModule module;
    if (bytes.size() < 1084) return module;
    for (int i = 0; i < 31; ++i) {
        const std::uint8_t* header = &bytes[20 + 30 * i];
        std::string name(reinterpret_cast<const char*>(header), 22);
        name.resize(name.find('\0') == std::string::npos ? 22 : name.find('\0'));
        const auto words = [&](int at) { return static_cast<std::size_t>(header[at] << 8 | header[at + 1]) * 2; };
        module.samples.push_back({name, words(22), words(26), words(28), {}});
    }
    int patterns = 0;
    for (int position = 0; position < bytes[950]; ++position) patterns = std::max(patterns, bytes[952 + position] + 1);
    std::size_t start = 1084 + patterns * 1024u;
    for (ModuleSample& sample : module.samples) {
        if (start + sample.bytes > bytes.size()) break;
        sample.data.assign(bytes.begin() + start, bytes.begin() + start + sample.bytes);
        start += sample.bytes;
    }
    for (int position = 0; position < bytes[950]; ++position) {
        const std::size_t pattern = 1084 + bytes[952 + position] * 1024u;
        for (int row = 0; row < 64 && pattern + 1024 <= bytes.size(); ++row) {
            std::array<ModuleCell, 4> cells;
            for (int channel = 0; channel < 4; ++channel) {
                const std::uint8_t* c = &bytes[pattern + row * 16 + channel * 4];
                cells[channel] = {(c[0] & 0x0F) << 8 | c[1], (c[0] & 0xF0) | c[2] >> 4, c[2] & 0x0F, c[3]};
            }
            module.rows.push_back(cells);
        }
    }
    return module;
}

}  // namespace assettest
