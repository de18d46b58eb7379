// The temporary-file route: a private file of a unique name in $TMPDIR, read back through its
// own descriptor and gone on every path; nothing in the current folder is touched.
#include "tests/textures/texture_fixture.h"

#include "platform/process/temp_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

namespace {

using fixtures::Bytes;

constexpr std::uint16_t tgaId = 301;

// Four pixels of 3 bytes make the 12. As all of them are equal, neither channel order nor row
// order matters when a texture is compared with Bytes(12, value).
Bytes tgaOf(std::uint8_t value) { return fixtures::tgaFile(2, 2, 2, 24, Bytes(12, value)); }

// Gives an empty string when the file cannot be opened, so a missing file does not compare equal
// to expected text.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An empty result means an empty folder or one that cannot be opened, so the emptiness checks rely
// on SetUp having made the folder. Names come in whatever order readdir gives.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
    if (!listing) return names;
    while (const dirent* entry = readdir(listing.get()))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.push_back(entry->d_name);
    return names;
}

// $TMPDIR points into the test's own folder, so what the route leaves there can be seen.
class TempFileRoute : public TextureFixture {
protected:
    // The base goes first because it provides the current directory that the path is built from.
    // The former TMPDIR is saved before the assertion: if mkdir fails, TearDown still runs and has
    // the right value to restore.
    void SetUp() override {
        TextureFixture::SetUp();
        const char* former = std::getenv("TMPDIR");
        hadTmpdir_ = former != nullptr;
        if (former) formerTmpdir_ = former;
        tmpdir = directory + "/private-tmp";
        ASSERT_EQ(mkdir(tmpdir.c_str(), 0700), 0);
        setenv("TMPDIR", tmpdir.c_str(), 1);
    }
    // Restores the value from before SetUp, so tests may set or unset TMPDIR themselves without
    // cleaning up.
    void TearDown() override {
        hadTmpdir_ ? setenv("TMPDIR", formerTmpdir_.c_str(), 1) : unsetenv("TMPDIR");
        TextureFixture::TearDown();
    }
    std::string tmpdir;

private:
    bool hadTmpdir_ = false;
    std::string formerTmpdir_;
};

// The name also serves as the test's suffix, so it must be unique and hold only letters, digits
// and underscores.
struct RouteCase {
    const char* what;
    Bytes bytes;
    SourceKind kind;
    LoadRefusal reason;
};

void PrintTo(const RouteCase& c, std::ostream* out) { *out << c.what; }

class TempFileLoads : public TempFileRoute, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(TempFileLoads, LeaveNoFileBehind) {
    const RouteCase& c = GetParam();
    TextureInfo info{};

    EXPECT_EQ(builder.loadViaTempFile(c.bytes.data(), c.bytes.size(), info, c.kind),
              c.reason == LoadRefusal::none ? 1 : 0);

    EXPECT_EQ(builder.lastRefusal(), c.reason);
    // The kind is recorded even when the picture is then refused, unlike when the temporary file
    // cannot be made.
    EXPECT_EQ(info.sourceKind, c.kind);
    EXPECT_TRUE(entries(tmpdir).empty());
    EXPECT_EQ(entries(directory), std::vector<std::string>{"private-tmp"});
}

// ShortTga has 11 of the 12 pixel bytes its header calls for. NoBytes passes size 0 and is
// expected to be refused as truncated, not as emptyData.
INSTANTIATE_TEST_SUITE_P(
    Loads, TempFileLoads,
    ::testing::Values(RouteCase{"GoodTga", tgaOf(7), SourceKind::Tga, LoadRefusal::none},
                      RouteCase{"ShortTga", fixtures::tgaFile(2, 2, 2, 24, Bytes(11, 7)), SourceKind::Tga,
                                LoadRefusal::truncated},
                      RouteCase{"GoodPicture", fixtures::gifPicture(2, 2, fixtures::Rgb{1, 2, 3}), SourceKind::Picture,
                                LoadRefusal::none},
                      RouteCase{"NotAPicture", Bytes(40, 'x'), SourceKind::KeyedPicture, LoadRefusal::unknownFormat},
                      RouteCase{"NoBytes", Bytes{}, SourceKind::Tga, LoadRefusal::truncated}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(TempFileRoute, TgaResourceGoesThroughIt) {
    installResources({{tgaId, tgaOf(7)}});
    TextureInfo info{};

    EXPECT_EQ(builder.loadFromResource(tgaId, "RT_RCDATA", info, SourceKind::Tga), 1);

    EXPECT_EQ(info.sourceKind, SourceKind::Tga);
    EXPECT_EQ(info.format, GLenum(GL_RGB));
    EXPECT_EQ(readTexture(info.textureId, GL_RGB, 2, 2), Bytes(12, 7));
    EXPECT_TRUE(entries(tmpdir).empty());
}

TEST_F(TempFileRoute, MissingTgaResourceIsRefused) {
    installResources({});
    TextureInfo info{};
    EXPECT_EQ(builder.loadFromResource(tgaId, "RT_RCDATA", info, SourceKind::Tga), 0);
    EXPECT_EQ(builder.lastRefusal(), LoadRefusal::missingResource);
    // The kind is recorded although no resource was found.
    EXPECT_EQ(info.sourceKind, SourceKind::Tga);
}

// A fixed name in the current folder is a user's file, not the route's: it stays as it is.
TEST_F(TempFileRoute, LeavesAFileNamedGlTempInTheCurrentFolderUntouched) {
    writeFile("glTEMP$$.tmp", Bytes{'m', 'i', 'n', 'e'});
    const Bytes tga = tgaOf(7);
    TextureInfo info{};

    EXPECT_EQ(builder.loadViaTempFile(tga.data(), tga.size(), info, SourceKind::Tga), 1);

    EXPECT_EQ(readTexture(info.textureId, GL_RGB, 2, 2), Bytes(12, 7));
    EXPECT_EQ(contents("glTEMP$$.tmp"), "mine");
}

// A folder without write permission, and one that is gone (which even root cannot write).
TEST_F(TempFileRoute, WorksFromACurrentFolderThatCannotBeWritten) {
    const std::string readOnly = directory + "/read-only", removed = directory + "/removed";
    ASSERT_EQ(mkdir(readOnly.c_str(), 0500), 0);
    ASSERT_EQ(mkdir(removed.c_str(), 0700), 0);
    const Bytes tga = tgaOf(9);
    for (const std::string& folder : {readOnly, removed}) {
        SCOPED_TRACE(folder);
        // Mode 0500 still allows entering and listing the folder, but not creating files in it.
        ASSERT_EQ(chdir(folder.c_str()), 0);
        if (folder == removed) {
            // Linux lets a process remove its own current folder. It then stays in a folder where
            // no file can be created.
            ASSERT_EQ(rmdir(removed.c_str()), 0);
        }
        TextureInfo info{};

        EXPECT_EQ(builder.loadViaTempFile(tga.data(), tga.size(), info, SourceKind::Tga), 1);

        EXPECT_EQ(readTexture(info.textureId, GL_RGB, 2, 2), Bytes(12, 9));
        // Returns after each round, so that the next one and the teardown start from a folder that
        // exists.
        ASSERT_EQ(chdir(directory.c_str()), 0);
    }
    EXPECT_TRUE(entries(readOnly).empty());
    EXPECT_TRUE(entries(tmpdir).empty());
}

TEST_F(TempFileRoute, UnwritableTemporaryFolderIsRefusedBeforeTheKindIsRecorded) {
    setenv("TMPDIR", (directory + "/no-such-folder").c_str(), 1);
    const Bytes tga = tgaOf(7);
    // Preset to a kind other than the one requested, so that a change to it would show.
    TextureInfo info{5, SourceKind::Picture, 6, 7, 8, 9};
    const GLuint before = nextTextureName();

    EXPECT_EQ(builder.loadViaTempFile(tga.data(), tga.size(), info, SourceKind::Tga), 0);

    EXPECT_EQ(builder.lastRefusal(), LoadRefusal::tempFileFailed);
    EXPECT_EQ(info.sourceKind, SourceKind::Picture);
    // Each call uses up one name itself, so a difference of exactly 1 means the refused load
    // generated no texture.
    EXPECT_EQ(nextTextureName(), before + 1);
}

// Another process renaming its own file over every name that appears in the folder, as fast
// as it can: the route reads what it wrote, each time, since it never opens a name again.
TEST_F(TempFileRoute, AFileRenamedOverItsNameIsNeverTheOneRead) {
    const Bytes ours = tgaOf(7), decoy = tgaOf(200);
    std::atomic<bool> done{false};
    std::atomic<int> renamed{0};
    // The decoy is written outside the watched folder and then renamed in, so it appears under the
    // name complete. A successful rename moves it away, hence it is written anew for each name.
    std::thread swapper([&] {
        const std::string decoyPath = directory + "/decoy";
        while (!done) {
            for (const std::string& name : entries(tmpdir)) {
                std::ofstream(decoyPath, std::ios::binary)
                    .write(reinterpret_cast<const char*>(decoy.data()), std::streamsize(decoy.size()));
                // Also succeeds when the route has already removed the name. The decoy then stays
                // in the folder, so the count is not the number of live files replaced.
                if (std::rename(decoyPath.c_str(), (tmpdir + "/" + name).c_str()) == 0) ++renamed;
            }
        }
    });
    int ourPixels = 0;
    for (int load = 0; load < 2000; ++load) {
        TextureInfo info{};
        if (builder.loadViaTempFile(ours.data(), ours.size(), info, SourceKind::Tga) == 1 &&
            readTexture(info.textureId, GL_RGB, 2, 2) == Bytes(12, 7))
            ++ourPixels;
        // A failed load leaves the zeroed id, which glDeleteTextures ignores.
        glDeleteTextures(1, &info.textureId);
    }
    // Must come before the join, or the thread would loop forever. No fatal assertion may return
    // before the join either, since destroying a joinable thread ends the process.
    done = true;
    swapper.join();
    EXPECT_EQ(ourPixels, 2000);
    // Printed and not asserted, because how many renames land depends on timing.
    std::printf("decoys renamed onto names in the temporary folder: %d\n", renamed.load());
    for (const std::string& name : entries(tmpdir)) unlink((tmpdir + "/" + name).c_str());
}

TEST_F(TempFileRoute, FileIsOwnerOnlyNamelessAndHoldsTheBytes) {
    // With no mask the mode seen below is exactly the one the file was created with. The mask is
    // put back before the first assertion can return.
    const mode_t formerMask = umask(0);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform::writePrivateTempFile("abc", 3), std::fclose);
    umask(formerMask);
    ASSERT_NE(file, nullptr);
    struct stat found;
    ASSERT_EQ(fstat(fileno(file.get()), &found), 0);
    EXPECT_EQ(found.st_mode & 07777, mode_t(0600));
    // No links while the descriptor is open: the name is already gone, and closing frees the file.
    EXPECT_EQ(found.st_nlink, nlink_t(0));
    struct stat folder;
    ASSERT_EQ(stat(tmpdir.c_str(), &folder), 0);
    // A nameless file has no path to compare, so the device it lies on stands for its place.
    EXPECT_EQ(found.st_dev, folder.st_dev);
    char read[4] = {};
    // Asking for 4 bytes and getting 3 shows that nothing follows the text and that the file is
    // handed over positioned at its start. The zeroed fourth byte ends the string.
    EXPECT_EQ(std::fread(read, 1, sizeof read, file.get()), 3u);
    EXPECT_STREQ(read, "abc");
    EXPECT_TRUE(entries(tmpdir).empty());
}

TEST_F(TempFileRoute, WithoutTmpdirTheFileGoesToTmp) {
    // Undoes what SetUp set; TearDown restores the outer value.
    unsetenv("TMPDIR");
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform::writePrivateTempFile("x", 1), std::fclose);
    ASSERT_NE(file, nullptr);
    struct stat found, tmp;
    ASSERT_EQ(fstat(fileno(file.get()), &found), 0);
    ASSERT_EQ(stat("/tmp", &tmp), 0);
    EXPECT_EQ(found.st_dev, tmp.st_dev);
    EXPECT_EQ(found.st_nlink, nlink_t(0));
}

}  // namespace
