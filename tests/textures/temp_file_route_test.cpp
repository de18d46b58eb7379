// The temporary-file route: nothing left behind, no link followed, owner-only, bounded path.
#include "tests/textures/texture_fixture.h"

#include "platform/temp_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace {

using fixtures::Bytes;

constexpr const char* tempName = "glTEMP$$.tmp";
constexpr std::uint16_t tgaId = 301;

Bytes goodTga() { return fixtures::tgaFile(2, 2, 2, 24, Bytes(12, 7)); }

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RouteCase {
    const char* what;
    Bytes bytes;
    std::int32_t kind;
    int result;
};

class TempFileRouteTest : public TextureFixture, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(TempFileRouteTest, LeavesNoFileBehind) {
    const RouteCase& c = GetParam();
    TextureInfo info{};

    EXPECT_EQ(builder.loadViaTempFile(c.bytes.data(), c.bytes.size(), info, c.kind), c.result);

    EXPECT_EQ(info.sourceKind, c.kind);
    EXPECT_FALSE(fileExists(tempName));
}

INSTANTIATE_TEST_SUITE_P(
    Loads, TempFileRouteTest,
    ::testing::Values(RouteCase{"GoodTga", goodTga(), Tga, 1},
                      RouteCase{"ShortTga", fixtures::tgaFile(2, 2, 2, 24, Bytes(11, 7)), Tga, 0},
                      RouteCase{"GoodPicture", fixtures::gifPicture(2, 2, fixtures::Rgb{1, 2, 3}), Picture, 1},
                      RouteCase{"NotAPicture", Bytes(40, 'x'), KeyedPicture, 0},
                      RouteCase{"NoBytes", Bytes{}, Tga, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(TextureFixture, TgaResourceGoesThroughTheTemporaryFile) {
    installResources({{tgaId, goodTga()}});
    TextureInfo info{};

    EXPECT_EQ(builder.loadFromResource(tgaId, "RT_RCDATA", info, Tga), 1);

    EXPECT_EQ(info.sourceKind, Tga);
    EXPECT_EQ(info.format, GLenum(GL_RGB));
    EXPECT_EQ(readTexture(info.textureId, GL_RGB, 2, 2), Bytes(12, 7));
    EXPECT_FALSE(fileExists(tempName));
}

TEST_F(TextureFixture, MissingTgaResourceIsRefused) {
    installResources({});
    TextureInfo info{};
    EXPECT_EQ(builder.loadFromResource(tgaId, "RT_RCDATA", info, Tga), 0);
    EXPECT_EQ(info.sourceKind, Tga);
}

TEST_F(TextureFixture, StaleTemporaryFileIsReplaced) {
    writeFile(tempName, Bytes(5000, 0xEE));
    const Bytes tga = goodTga();
    TextureInfo info{};

    EXPECT_EQ(builder.loadViaTempFile(tga.data(), tga.size(), info, Tga), 1);

    EXPECT_EQ(readTexture(info.textureId, GL_RGB, 2, 2), Bytes(12, 7));
    EXPECT_FALSE(fileExists(tempName));
}

// Whatever squats on the name, a link or a directory, is left as it was and nothing is loaded.
TEST_F(TextureFixture, PlantedLinkOrDirectoryAtTheTemporaryNameIsNotFollowed) {
    const std::string target = directory + "/precious";
    writeFile(target, Bytes{'k', 'e', 'e', 'p'});
    const Bytes tga = goodTga();
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "link" : "directory");
        ASSERT_EQ(link ? symlink(target.c_str(), tempName) : mkdir(tempName, 0700), 0);
        TextureInfo info{5, 2, 6, 7, 8, 9};
        const GLuint before = nextTextureName();

        EXPECT_EQ(builder.loadViaTempFile(tga.data(), tga.size(), info, Tga), 0);

        EXPECT_EQ(info.sourceKind, 2);
        EXPECT_EQ(nextTextureName(), before + 1);
        struct stat found;
        ASSERT_EQ(lstat(tempName, &found), 0);
        EXPECT_TRUE(link ? S_ISLNK(found.st_mode) : S_ISDIR(found.st_mode));
        EXPECT_EQ(contents(target), "keep");
        ASSERT_EQ(link ? unlink(tempName) : rmdir(tempName), 0);
    }
}

TEST_F(TextureFixture, TemporaryFileIsReadableByItsOwnerOnly) {
    const mode_t formerMask = umask(0);
    const bool written = platform::writeNewPrivateFile(tempName, "abc", 3);
    umask(formerMask);
    ASSERT_TRUE(written);
    struct stat found;
    ASSERT_EQ(stat(tempName, &found), 0);
    EXPECT_EQ(found.st_mode & 07777, mode_t(0600));
    EXPECT_EQ(contents(tempName), "abc");
    platform::deleteFile(tempName);
    EXPECT_FALSE(fileExists(tempName));
}

// Directory, "/" and "glTEMP$$.tmp" must fit 260 characters with the terminator.
TEST_F(TextureFixture, CurrentDirectoryTooLongForThePathBufferIsRefused) {
    const Bytes tga = goodTga();
    const std::size_t nameAndTerminator = 1 + std::string(tempName).size() + 1;
    for (const std::size_t pathChars : {std::size_t(260), std::size_t(261)}) {
        SCOPED_TRACE(pathChars);
        const std::string deep = directory + "/" + std::string(pathChars - nameAndTerminator - directory.size() - 1, 'd');
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
        ASSERT_EQ(chdir(deep.c_str()), 0);
        TextureInfo info{5, 2, 6, 7, 8, 9};

        EXPECT_EQ(builder.loadViaTempFile(tga.data(), tga.size(), info, Tga), pathChars <= 260 ? 1 : 0);

        EXPECT_EQ(info.sourceKind, pathChars <= 260 ? Tga : 2);
        EXPECT_FALSE(fileExists(tempName));
        ASSERT_EQ(chdir(directory.c_str()), 0);
    }
}

}  // namespace
