// The Windows temporary file: the bytes read back from its first one, no other opener while it
// lives, and nothing left in the folder once it is closed.
#include "platform/process/temp_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The names in a folder, "." and ".." left out.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// TMP names a folder of the test's own, which GetTempPath gives first.
class WindowsTempFile : public ::testing::Test {
protected:
    void SetUp() override {
        char base[MAX_PATH + 1];
        ASSERT_NE(GetTempPathA(sizeof base, base), 0u);
        folder = std::string(base) + "morvenhal-temp-test-" + std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        ASSERT_TRUE(SetEnvironmentVariableA("TMP", (folder + "\\").c_str()));
    }
    void TearDown() override {
        SetEnvironmentVariableA("TMP", nullptr);
        RemoveDirectoryA(folder.c_str());
    }
    std::string folder;
};

TEST_F(WindowsTempFile, GivesTheBytesBackAndKeepsOthersOutUntilClosedThenGoes) {
    for (const std::string& bytes : {std::string("glTEMP bytes\0\x01\xff", 15), std::string()}) {
        SCOPED_TRACE(bytes.size());
        std::FILE* file = platform::writePrivateTempFile(bytes.data(), bytes.size());
        ASSERT_NE(file, nullptr);
        const std::vector<std::string> names = entries(folder);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("glTEMP-", 0), 0u) << names[0];
        for (const DWORD share : {DWORD(0), DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)}) {
            const HANDLE other = CreateFileA((folder + "\\" + names[0]).c_str(), GENERIC_READ, share, nullptr,
                                             OPEN_EXISTING, 0, nullptr);
            EXPECT_EQ(other, INVALID_HANDLE_VALUE) << "another opener got in with sharing " << share;
            if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
        }
        std::string read(bytes.size() + 1, '\0');
        EXPECT_EQ(std::fread(read.data(), 1, read.size(), file), bytes.size());
        EXPECT_EQ(read.substr(0, bytes.size()), bytes);
        std::fclose(file);
        EXPECT_TRUE(entries(folder).empty());
    }
}

}  // namespace
