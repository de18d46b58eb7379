/*
 * Looks up embedded resources by number and type name and compares their bytes with the fixture
 * files on disk. The fixture selects its own resource table before each test and clears it
 * afterwards, since lookups go through one table shared by the process. The separate find, size
 * and lock calls and the combined resourceBytes call are held to the same results, including for
 * empty and absent entries.
 */
#include "platform/process/resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace platform {
// extern is required: a const at namespace scope would otherwise be private to this file and would
// need an initializer here.
extern const ResourceTable lookupFixtureResources;
}

namespace {

// A file that cannot be opened yields an empty string, not an error, so a wrong FIXTURES_DIR shows
// up as a size mismatch for bytes.bin.
std::string fileBytes(const char* name) {
    std::ifstream in(std::string(FIXTURES_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// True when [address, address + size) lies in one mapping of this process that cannot be written.
bool inReadOnlyMemory(const void* address, std::size_t size) {
    const auto begin = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::uintptr_t low = 0, high = 0;
        char dash = 0;
        std::string permissions;
        fields >> std::hex >> low >> dash >> high >> permissions;
        // The permissions read like r--p, with the write flag at index 1. A range that crosses
        // from one mapping into the next matches neither and counts as not read-only.
        if (begin >= low && begin + size <= high) return permissions[1] == '-';
    }
    return false;
}

class ResourceLookup : public ::testing::Test {
protected:
    void SetUp() override { platform::useResourceTable(&platform::lookupFixtureResources); }
    // Clearing the table keeps a later test in the same process from finding these entries.
    void TearDown() override { platform::useResourceTable(nullptr); }
};

TEST_F(ResourceLookup, YieldsTheFilesExactBytesReadOnly) {
    struct Case {
        std::uint16_t id;
        const char* file;
    };
    for (const Case c : {Case{7, "bytes.bin"}, Case{8, "empty.bin"}}) {
        SCOPED_TRACE(c.file);
        const platform::ResourceHandle resource = platform::findResource(c.id, "RT_RCDATA");
        ASSERT_NE(resource, nullptr);
        const std::string expected = fileBytes(c.file);
        ASSERT_EQ(platform::sizeofResource(resource), expected.size());
        const void* bytes = platform::lockResource(resource);
        // An empty resource must still have an address, because null is what lockResource gives
        // for a missing one.
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::memcmp(bytes, expected.data(), expected.size()), 0);
        // The extra byte gives the empty resource something to check, and requires the byte just
        // past the data to be mapped read-only too.
        EXPECT_TRUE(inReadOnlyMemory(bytes, expected.size() + 1));
    }
}

// Type names match exactly, case included. A null handle is accepted by both size and lock, so a
// failed find can be passed straight on.
TEST_F(ResourceLookup, FindsNothingForAMissingIdOrAnotherTypeName) {
    EXPECT_EQ(platform::findResource(6, "RT_RCDATA"), nullptr);
    EXPECT_EQ(platform::findResource(9, "RT_RCDATA"), nullptr);  // stored only under "RCDATA"
    EXPECT_NE(platform::findResource(9, "RCDATA"), nullptr);
    EXPECT_EQ(platform::findResource(7, "rt_rcdata"), nullptr);
    EXPECT_EQ(platform::sizeofResource(nullptr), 0u);
    EXPECT_EQ(platform::lockResource(nullptr), nullptr);
}

// The find / size / lock triple in one call, as the picture, TGA and module readers make it.
TEST_F(ResourceLookup, ResourceBytesGivesTheBytesAndTheirLengthOrNotFound) {
    const std::string expected = fileBytes("bytes.bin");
    const platform::ResourceBytes found = platform::resourceBytes(7, "RT_RCDATA");
    ASSERT_TRUE(found.found);
    ASSERT_EQ(found.size, expected.size());
    EXPECT_EQ(std::memcmp(found.bytes, expected.data(), expected.size()), 0);

    const platform::ResourceBytes empty = platform::resourceBytes(8, "RT_RCDATA");
    // Size 0 is shared by empty and missing resources, so found is what tells them apart.
    EXPECT_TRUE(empty.found);
    EXPECT_EQ(empty.size, 0u);

    for (const auto& [id, typeName] : {std::pair<std::uint16_t, const char*>{6, "RT_RCDATA"}, {9, "RT_RCDATA"},
                                       {7, "rt_rcdata"}}) {
        SCOPED_TRACE(typeName);
        const platform::ResourceBytes missing = platform::resourceBytes(id, typeName);
        EXPECT_FALSE(missing.found);
        EXPECT_EQ(missing.bytes, nullptr);
        EXPECT_EQ(missing.size, 0u);
    }
}

}  // namespace
