// The committed asset files, read from resources/.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace assettest {

// Reads a whole file into bytes, and finds committed assets by name under RESOURCES_DIR. A file
// that cannot be opened gives an empty vector rather than an error, so callers have to check for
// emptiness themselves.
inline std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> committedAsset(const std::string& name) {
    return readFile(std::string(RESOURCES_DIR) + "/" + name);
}

}  // namespace assettest
