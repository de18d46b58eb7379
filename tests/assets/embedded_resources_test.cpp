// The executable's resource table holds the committed files under their ids.
#include <gtest/gtest.h>

#include "platform/process/resources.h"
#include "tests/assets/asset_files.h"

namespace {

// Checks that each listed resource id yields the same bytes as its committed file. Every id and
// file pair runs as its own test, which selects the resource table, looks the id up, copies the
// resource into a vector and compares it with the file.
struct EmbeddedCase {
    std::uint16_t id;
    const char* file;
};

void PrintTo(const EmbeddedCase& asset, std::ostream* out) { *out << asset.id << " " << asset.file; }

class EmbeddedAsset : public testing::TestWithParam<EmbeddedCase> {};

TEST_P(EmbeddedAsset, HasTheCommittedBytes) {
    // Set in the test body, before the lookup, so that a case can run alone or in any order.
    platform::useResourceTable(&platform::introResources);
    const auto resource = platform::findResource(GetParam().id, "RT_RCDATA");
    ASSERT_NE(resource, nullptr);
    const auto* first = static_cast<const std::uint8_t*>(platform::lockResource(resource));
    const std::vector<std::uint8_t> embedded(first, first + platform::sizeofResource(resource));
    const auto committed = assettest::committedAsset(GetParam().file);
    // A missing file reads as empty and would equal an empty resource, so this has to fail first.
    ASSERT_FALSE(committed.empty());
    EXPECT_TRUE(embedded == committed);
}

// The generator names each test by its id, such as id133, so ids must stay unique here.
INSTANTIATE_TEST_SUITE_P(Assets, EmbeddedAsset,
                         testing::Values(EmbeddedCase{133, "greetings.jpg"}, EmbeddedCase{135, "orange.jpg"},
                                         EmbeddedCase{137, "music.mod"}, EmbeddedCase{142, "burst.jpg"},
                                         EmbeddedCase{143, "logo.gif"}),
                         [](const auto& info) { return "id" + std::to_string(info.param.id); });

}  // namespace
