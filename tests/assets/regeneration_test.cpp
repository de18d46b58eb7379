// Running the generators again reproduces the committed assets byte for byte.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/assets/asset_files.h"

namespace {

// Runs the MAKE_ASSETS program with a new temporary folder as its argument and compares every file
// it should write with the committed one. Each test gets its own folder, removed again afterwards
// even when an assertion fails.
class Regeneration : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/assets_regeneration_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string folder_;
};

TEST_F(Regeneration, GeneratorsRewriteTheCommittedFiles) {
    const std::string command = std::string(MAKE_ASSETS) + " " + folder_;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* file : {"greetings.jpg", "orange.jpg", "burst.jpg", "logo.gif", "music.mod"}) {
        const auto committed = assettest::committedAsset(file);
        // Without this, a file missing on both sides would count as equal.
        ASSERT_FALSE(committed.empty()) << file;
        EXPECT_TRUE(assettest::readFile(folder_ + "/" + file) == committed) << file << " differs";
    }
}

}  // namespace
