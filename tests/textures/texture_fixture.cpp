/*
 * Surrounds a test with process-wide state and undoes it afterwards. The GL context comes first,
 * once for the suite and then per test; after it the process moves into a new directory under
 * /tmp, so relative names given to writeFile and the loaders land there. Resources are copied into
 * the fixture and published through a global table pointer, which must be withdrawn before those
 * copies go. The texture helpers need the context to be current.
 */
#include "tests/textures/texture_fixture.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Mesa's EGL and DRI libraries, and the GL dispatch around them, by path.
bool isGlDriver(const std::string& path) {
    for (const char* part : {"/dri/", "libEGL", "libGL", "libLLVM", "libgallium"})
        if (path.find(part) != std::string::npos) return true;
    return false;
}

int pinIfGlDriver(dl_phdr_info* module, std::size_t, void*) {
    // RTLD_NOLOAD loads nothing new: it finds the library already in the process and lets
    // RTLD_NODELETE mark it as never to be unmapped.
    if (module->dlpi_name && isGlDriver(module->dlpi_name))
        dlopen(module->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

}  // namespace

void TextureFixture::SetUpTestSuite() {
    HeadlessGl::SetUpTestSuite();
    dl_iterate_phdr(pinIfGlDriver, nullptr);
}

void TextureFixture::SetUp() {
    HeadlessGl::SetUp();
    char former[4096];
    ASSERT_NE(getcwd(former, sizeof former), nullptr);
    formerDirectory_ = former;
    char pattern[] = "/tmp/texture-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
    ASSERT_EQ(chdir(pattern), 0);
}

void TextureFixture::TearDown() {
    platform::useResourceTable(nullptr);
    // TearDown also runs after a failed assertion in SetUp, so an empty path means that step was
    // never reached.
    if (!formerDirectory_.empty()) {
        EXPECT_EQ(chdir(formerDirectory_.c_str()), 0);
    }
    if (!directory.empty()) std::filesystem::remove_all(directory);
}

void TextureFixture::installResources(const std::vector<std::pair<std::uint16_t, fixtures::Bytes>>& resources) {
    entries_.clear();
    for (const auto& [id, bytes] : resources) {
        // A list keeps its elements in place as it grows, so the data pointers in earlier entries
        // stay valid.
        const fixtures::Bytes& kept = resourceBytes_.emplace_back(bytes);
        entries_.push_back({id, "RT_RCDATA", kept.data(), static_cast<std::uint32_t>(kept.size())});
    }
    // Taken after the loop, because push_back may move the entries.
    table_ = {entries_.data(), entries_.size()};
    platform::useResourceTable(&table_);
}

std::string TextureFixture::writeFile(const std::string& name, const fixtures::Bytes& bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return name;
}

bool TextureFixture::fileExists(const std::string& name) const {
    struct stat found;
    return lstat(name.c_str(), &found) == 0;
}

fixtures::Bytes TextureFixture::readTexture(GLuint texture, GLenum format, int width, int height) {
    const int components = format == GL_RGBA ? 4 : 3;
    fixtures::Bytes pixels(std::size_t(width) * height * components);
    glBindTexture(GL_TEXTURE_2D, texture);
    // With the default alignment of 4, a 3-byte row would take 4 bytes and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

GLuint TextureFixture::nextTextureName() {
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}
