// The upload table: wrap, filters and levels per filter mode, read back from GL state.
#include "tests/textures/texture_fixture.h"

#include <string>

namespace {

// Serves both as the test name, where a minus sign is not allowed, and as the printed parameter:
// -3 with the flag at 0 gives FilterModeMinus3. The suffix keeps the two cases of one mode apart,
// since names must be unique within a suite.
std::string modeName(std::int32_t filterMode, std::uint8_t mipmapNearest) {
    return "FilterMode" + (filterMode < 0 ? "Minus" + std::to_string(-filterMode) : std::to_string(filterMode)) +
           (mipmapNearest ? "MipmapNearest" : "");
}

struct UploadCase {
    std::int32_t filterMode;
    std::uint8_t mipmapNearest;
    GLint magnification;
    GLint minification;
    bool mipmapped;
    GLint unpackAlignmentAfter;  // set to 4 before the upload
};

void PrintTo(const UploadCase& c, std::ostream* out) { *out << modeName(c.filterMode, c.mipmapNearest); }

class TextureUpload : public TextureFixture, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(TextureUpload, SetsClampTheFiltersAndTheLevelsOfItsMode) {
    const UploadCase& expected = GetParam();
    builder.filterMode = expected.filterMode;
    builder.mipmapNearest = expected.mipmapNearest;
    const fixtures::Bytes pixels(8 * 4 * 4, 0x80);
    // uploadTexture fills a texture name it is given, so the test generates one first, as the
    // loaders do.
    TextureInfo info{nextTextureName(), SourceKind::Picture, 8, 4, GL_RGBA, 32};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

    builder.uploadTexture(info, pixels.data());

    // The level 1 width starts at -1, a value no query returns, so a query that failed could not
    // pass for a missing level.
    GLint bound = 0, wrapS = 0, wrapT = 0, magnification = 0, minification = 0, level1Width = -1, alignment = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magnification);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minification);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1Width);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // The parameter queries read whichever texture is bound, so the checks below count only if the
    // upload left this one bound.
    EXPECT_EQ(GLuint(bound), info.textureId);
    EXPECT_EQ(wrapS, GL_CLAMP);
    EXPECT_EQ(wrapT, GL_CLAMP);
    EXPECT_EQ(magnification, expected.magnification);
    EXPECT_EQ(minification, expected.minification);
    // Level 1 halves the 8-pixel width to 4; a level that was never defined reports 0.
    EXPECT_EQ(level1Width, expected.mipmapped ? 4 : 0);
    EXPECT_EQ(alignment, expected.unpackAlignmentAfter);
    // GL holds an error until it is read, so this covers the upload and the queries after it.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The flag matters in mode 1 alone, where it adds mipmaps. Mode 2 blends between levels with
// either flag, and the other values, negative or large, fall back to nearest filtering without
// mipmaps and leave the unpack alignment at 1.
INSTANTIATE_TEST_SUITE_P(
    FilterModes, TextureUpload,
    ::testing::Values(UploadCase{1, 0, GL_LINEAR, GL_LINEAR, false, 4},
                      UploadCase{1, 1, GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, true, 4},
                      UploadCase{2, 0, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, true, 4},
                      UploadCase{2, 1, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, true, 4},
                      UploadCase{0, 0, GL_NEAREST, GL_NEAREST, false, 1},
                      UploadCase{0, 1, GL_NEAREST, GL_NEAREST, false, 1},
                      UploadCase{-3, 0, GL_NEAREST, GL_NEAREST, false, 1},
                      UploadCase{7, 1, GL_NEAREST, GL_NEAREST, false, 1}),
    [](const auto& info) { return modeName(info.param.filterMode, info.param.mipmapNearest); });

// Rows of a 1-pixel-wide GL_RGB image are 3 bytes apart in every mode, whatever alignment
// the GL was left with.
struct ModeCase {
    std::int32_t filterMode;
    std::uint8_t mipmapNearest;
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << modeName(c.filterMode, c.mipmapNearest); }

class NarrowRgbUpload : public TextureFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(NarrowRgbUpload, ReadsTightlyPackedRows) {
    builder.filterMode = GetParam().filterMode;
    builder.mipmapNearest = GetParam().mipmapNearest;
    // Two rows of three bytes. Read with an alignment of 4, the second row would start at the byte
    // 5 and run one byte past the end, so the comparison below would fail.
    const fixtures::Bytes pixels{1, 2, 3, 4, 5, 6};
    TextureInfo info{nextTextureName(), SourceKind::Tga, 1, 2, GL_RGB, 24};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

    builder.uploadTexture(info, pixels.data());

    EXPECT_EQ(readTexture(info.textureId, GL_RGB, 1, 2), pixels);
}

// One case for each minification filter in the upload table, as each may take its own path to the
// GL.
INSTANTIATE_TEST_SUITE_P(FilterModes, NarrowRgbUpload,
                         ::testing::Values(ModeCase{1, 0}, ModeCase{1, 1}, ModeCase{2, 0}, ModeCase{0, 0}),
                         [](const auto& info) { return modeName(info.param.filterMode, info.param.mipmapNearest); });

}  // namespace
