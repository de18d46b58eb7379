// Set-up with the intro's real pictures, and where the layers put them in the frame.
#include "app/intro_clock.h"
#include "platform/process/resources.h"
#include "scene/intro_layers.h"
#include "tests/scene/scene_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <set>

// The intro's resources without resource 142, made from fixtures/without_burst.rc.
namespace platform {
extern const ResourceTable withoutBurstResources;
}

namespace {

using namespace scenetest;

// The records are globals that outlive a test. Clearing them makes sure that an id seen after
// set-up comes from that set-up and not from an earlier test's context.
void zeroRecords() {
    for (TextureInfo* record : {&orangeTexture, &burstTexture, &greetingsTexture, &logoTexture}) *record = {};
}

// Builds on HeadlessGl rather than SceneGl because these tests call setUpScene() themselves, after
// changing the state or the resource table it starts from.
class SceneSetUp : public testsupport::HeadlessGl {
protected:
    void SetUp() override {
        HeadlessGl::SetUp();
        zeroRecords();
        platform::useResourceTable(&platform::introResources);
    }
    void TearDown() override { platform::useResourceTable(nullptr); }
};

struct EnabledState {
    const char* name;
    GLenum capability;
};

struct IntegerState {
    const char* name;
    GLenum parameter;
    GLint value;
};

// value must list every float GL returns for the parameter, 4 for a colour and 1 for the clear
// depth, because its size also sets the size of the read-back buffer.
struct FloatState {
    const char* name;
    GLenum parameter;
    std::vector<float> value;
};

TEST_F(SceneSetUp, LeavesTheStateTheLayersStartFrom) {
    // Start from the opposite of everything set-up sets.
    glClearColor(1, 1, 1, 1);
    glShadeModel(GL_FLAT);
    glDisable(GL_BLEND);
    glClearDepth(0.5);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDepthFunc(GL_ALWAYS);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    glColor4f(0, 0, 0, 0);
    glBlendFunc(GL_ZERO, GL_ZERO);

    ASSERT_TRUE(setUpScene());
    for (const EnabledState& state : {EnabledState{"blend", GL_BLEND}, EnabledState{"depth test", GL_DEPTH_TEST},
                                      EnabledState{"2D texturing", GL_TEXTURE_2D}}) {
        EXPECT_TRUE(glIsEnabled(state.capability)) << state.name;
    }
    for (const IntegerState& state : {IntegerState{"blend source", GL_BLEND_SRC, GL_SRC_ALPHA},
                                      IntegerState{"blend destination", GL_BLEND_DST, GL_ONE},
                                      IntegerState{"depth function", GL_DEPTH_FUNC, GL_LESS},
                                      IntegerState{"shading", GL_SHADE_MODEL, GL_SMOOTH},
                                      IntegerState{"perspective hint", GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST}}) {
        EXPECT_EQ(integerState(state.parameter), state.value) << state.name;
    }
    for (const FloatState& state : {FloatState{"clear colour", GL_COLOR_CLEAR_VALUE, {0, 0, 0, 0}},
                                    FloatState{"clear depth", GL_DEPTH_CLEAR_VALUE, {1}},
                                    FloatState{"current colour", GL_CURRENT_COLOR, {1, 1, 1, 0.5f}}}) {
        std::vector<float> value(state.value.size());
        glGetFloatv(state.parameter, value.data());
        EXPECT_EQ(value, state.value) << state.name;
    }
    // Shows that a display list exists under this name, not what it draws.
    EXPECT_TRUE(glIsList(modelList));
}

TEST_F(SceneSetUp, LoadsFourDistinctTexturesOfTheirKinds) {
    ASSERT_TRUE(setUpScene());
    const TextureInfo records[] = {orangeTexture, burstTexture, greetingsTexture, logoTexture};
    std::set<GLuint> names;
    for (const TextureInfo& record : records) {
        EXPECT_NE(record.textureId, 0u);
        // glIsTexture is true only once a name has been bound, so a name that was merely generated
        // fails here.
        EXPECT_TRUE(glIsTexture(record.textureId));
        names.insert(record.textureId);
    }
    // The set drops duplicates, so two records sharing one texture would leave fewer than 4 names.
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(orangeTexture.sourceKind, SourceKind::Picture);
    EXPECT_EQ(burstTexture.sourceKind, SourceKind::Picture);
    EXPECT_EQ(greetingsTexture.sourceKind, SourceKind::Picture);
    EXPECT_EQ(logoTexture.sourceKind, SourceKind::KeyedPicture);
}

TEST_F(SceneSetUp, StillSucceedsWithTheBurstPictureMissing) {
    // Replaces the full table that SetUp put in place, before set-up looks up its pictures.
    platform::useResourceTable(&platform::withoutBurstResources);
    EXPECT_TRUE(setUpScene());
    // This relies on the records having been zeroed: an id left by an earlier test could otherwise
    // stand here.
    EXPECT_EQ(burstTexture.textureId, 0u);
    for (const TextureInfo* record : {&orangeTexture, &greetingsTexture, &logoTexture}) {
        EXPECT_NE(record->textureId, 0u);
    }
    EXPECT_TRUE(glIsList(modelList));
}

// ---- the layers with the real pictures

class LayerPictures : public SceneGl {
protected:

    // Edges may coincide. The all-zero rectangle of an unlit frame is not inside the rectangles
    // used below, as its left edge 0 lies before 10 or 87, so a layer that draws nothing fails.
    static bool inside(const PixelRect& inner, const PixelRect& outer) {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    }
};

TEST_F(LayerPictures, LogoLettersLieInTheUpperLeftRectangle) {
    drawLogo(0);
    const PixelRect lit = FrameImage().litBounds(40);
    // The logo quad's window rectangle, 11, 28 to 281, 66, widened by one pixel on each side for
    // rounding.
    EXPECT_TRUE(inside(lit, {10, 27, 282, 67})) << lit.left << "," << lit.top << " " << lit.right << "," << lit.bottom;
    EXPECT_GT(lit.right - lit.left, 200);  // the lettering runs across most of the logo
}

TEST_F(LayerPictures, GreetingLineLiesInTheBottomRectangle) {
    const std::uint32_t time = 6285;  // line 1 at its brightest
    drawGreetings(time);
    const PixelRect lit = FrameImage().litBounds(40);
    EXPECT_TRUE(inside(lit, {87, 427, 553, 458})) << lit.left << "," << lit.top << " " << lit.right << "," << lit.bottom;
    EXPECT_GT(lit.right - lit.left, 300);
}

TEST_F(LayerPictures, WireframeLinesAreTheFlatOrange) {
    const std::uint32_t time = 12000;
    drawWireframe(time);
    // With white current, the orange has to come from the bound texture.
    EXPECT_EQ(currentColour(), (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D), GLint(orangeTexture.textureId));
    const FrameImage frame;
    // Where lines cross, the additive blend sums their orange: red saturates first, then green.
    int orange = 0, summed = 0, other = 0;
    for (int y = 0; y < frameHeight; ++y) {
        for (int x = 0; x < frameWidth; ++x) {
            const Rgb c = frame.at(x, y);
            if (c.r == 0 && c.g == 0 && c.b == 0) continue;
            // A single line's pixel: each channel within 11 of 212, 86, 0, so red may run from 201
            // to 223.
            if (std::abs(c.r - 212) < 12 && std::abs(c.g - 86) < 12 && c.b < 12) {
                // Two lines crossing give red 424, clamped to 255, and green 172. Blue stays below
                // 24 because each line adds at most 11.
                ++orange;
            } else if (c.r == 255 && c.g > 86 && c.b < 24) {
                ++summed;
            } else {
                ++other;
                ADD_FAILURE() << "not orange at " << x << ", " << y << ": " << c.r << " " << c.g << " " << c.b;
            }
        }
    }
    // Without this lower limit an empty frame would pass the check for other colours.
    EXPECT_GT(orange, 1000);
    EXPECT_LT(summed, orange / 10);
    EXPECT_EQ(other, 0);
}

// The burst's own colour is a grey, so the blue has to come from its picture. Depth still at the
// cleared 1.0 lets layers drawn later pass GL_LESS wherever they lie in front of the far plane.
TEST_F(LayerPictures, LightBurstGlowsBlueBehindEverything) {
    const std::uint32_t time = 17501;
    drawLightBurst(time);
    const FrameImage frame;
    const Rgb centre = frame.at(320, 240);
    EXPECT_GT(centre.b, 40);
    EXPECT_GE(centre.b, centre.r);
    float depth = 0;
    glReadPixels(320, 240, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(depth, 1.0f);
}

// ---- orientation, with a greetings picture of our own

// A 256 x 256 24-bit BMP, black, with one white mark in each 32-pixel band: in band k (1 at the
// top) at x 32(k-1) to 32(k-1)+24 and in the band's upper rows 4 to 14, so that a mirrored,
// flipped or wrong band shows at once.
std::vector<unsigned char> markedGreetingsPicture() {
    // A row is 768 bytes, already a multiple of 4, so the padding BMP asks for is not needed. The
    // 54 header bytes are the 14 of the file header and the 40 of the info header.
    constexpr int side = 256, rowBytes = side * 3, headerBytes = 54;
    std::vector<unsigned char> bmp(headerBytes + std::size_t(rowBytes) * side, 0);
    // Writes the low byte first, as BMP wants, whatever the host's byte order: the file size
    // 196662 (0x30036) becomes 36 00 03 00.
    auto put32 = [&](int at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = (value >> (8 * i)) & 0xFF;
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, std::uint32_t(bmp.size()));
    put32(10, headerBytes);
    put32(14, 40);  // info header
    put32(18, side);
    put32(22, side);  // positive: rows stored bottom up
    // This field and the next are 16 bits wide. Their high bytes, and the compression field, keep
    // the 0 from the fill, which means uncompressed.
    bmp[26] = 1;      // planes
    bmp[28] = 24;     // bits per pixel
    for (int band = 0; band < 8; ++band) {
        for (int row = 4; row < 14; ++row) {
            // Turns a row counted from the top into the file's bottom-up order: band 0, row 4 is
            // file row 255 - 4 = 251.
            const int fromBottom = side - 1 - (band * 32 + row);
            unsigned char* line = &bmp[headerBytes + std::size_t(fromBottom) * rowBytes];
            // Band 1 fills bytes 96 to 167 of the line, pixels 32 to 55. All three channels are
            // 255, so their order does not matter.
            std::fill(line + band * 32 * 3, line + (band * 32 + 24) * 3, 255);
        }
    }
    return bmp;
}

// Runs the scene on a copy of the intro's resource table in which only the greetings picture is
// replaced. The parameter is the line number, 1 to 8.
class GreetingsOrientation : public SceneGl, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        // The order matters: the entry takes the picture's address, the table takes that of the
        // entries, and SceneGl::SetUp() reads pictures. Neither vector may be resized after its
        // address has been taken.
        picture = markedGreetingsPicture();
        entries.assign(platform::introResources.entries,
                       platform::introResources.entries + platform::introResources.count);
        for (platform::ResourceEntry& entry : entries) {
            if (entry.id == 133) entry = {133, "RT_RCDATA", picture.data(), std::uint32_t(picture.size())};
        }
        table = {entries.data(), entries.size()};
        pictures = &table;
        SceneGl::SetUp();
    }

    // Members rather than locals of SetUp, because table and its entries only point into these two
    // vectors.
    std::vector<unsigned char> picture;
    std::vector<platform::ResourceEntry> entries;
    platform::ResourceTable table{};
};

// Line k at its brightest: its mark shows left to right at its own place and in the upper half
// of the 464 x 29 pixel strip.
TEST_P(GreetingsOrientation, ShowsItsOwnBandUprightAndNotMirrored) {
    const int line = GetParam();
    const std::uint32_t time = line < 8 ? std::uint32_t(10000 * (line - 1) + 6285) : 81780u;
    drawGreetings(time);
    const PixelRect mark = FrameImage().litBounds(100);
    const double texelWidth = 464.0 / 256;  // pixels
    EXPECT_NEAR(mark.left, 88 + texelWidth * 32 * (line - 1), 2);
    EXPECT_NEAR(mark.right, 88 + texelWidth * (32 * (line - 1) + 24), 2);
    EXPECT_GE(mark.top, 429);
    EXPECT_LE(mark.bottom, 443);  // the strip's middle is at 442.5
    EXPECT_GT(mark.bottom - mark.top, 5);
}

INSTANTIATE_TEST_SUITE_P(Lines, GreetingsOrientation, ::testing::Range(1, 9));

}  // namespace
