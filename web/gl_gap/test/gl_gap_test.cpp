// The gap layer on a real WebGL 1 context (SDL2's, as the intro gets it), checked by reading
// pixels and GL state back. Runs as a page in headless Chromium.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// Window coordinates follow from this as (n + 1) * 32 for n from -1 to 1, so 0 falls at 32. That
// is why the tests sample at side / 2.
constexpr int side = 64;  // pixels, the canvas is side x side

using Rgba = std::array<unsigned char, 4>;

// The whole canvas as side * side * 4 = 16,384 bytes, bottom row first. A row is 256 bytes, a
// multiple of 4, so the pack alignment a test has set does not change the layout.
std::vector<unsigned char> readFrame() {
    std::vector<unsigned char> pixels(side * side * 4);
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Counts x from the left and y from the bottom, as glReadPixels does, so y grows upwards like the
// vertex coordinates.
Rgba pixelAt(int x, int y) {
    Rgba pixel = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

// Looks at red, green and blue only: a cleared canvas reads back as 0, 0, 0, 255, and counting the
// alpha would make every frame look lit.
bool anyLit(const std::vector<unsigned char>& frame) {
    for (std::size_t i = 0; i < frame.size(); i += 4) {
        if (frame[i] || frame[i + 1] || frame[i + 2]) return true;
    }
    return false;
}

// The full-canvas square at z = 0 under identity matrices.
void square(float half = 1.0f) {
    // GL gives a vertex the texture coordinate current at its glVertex3f, so each glTexCoord2f has
    // to come before its vertex. The corners run round the square from the bottom left, with s and
    // t going from 0 to 1. With texturing off the coordinates have no effect.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-half, -half, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(half, -half, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(half, half, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-half, half, 0.0f);
    glEnd();
}

// Leaves the new texture bound, and the callers draw or set parameters straight away relying on
// that. The component count goes in as the internal format, the GL 1.1 way, and has to be
// translated before it reaches WebGL.
GLuint texture(GLint components, GLenum format, std::vector<unsigned char> texels, int width, int height) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Texel rows are packed without padding. With the default alignment of 4, the 6-byte rows of a
    // 2-pixel-wide RGB image would be read 8 bytes apart, past the end of its 12 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The default minifying filter wants a full mipmap chain. With only level 0 uploaded the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, components, width, height, 0, format, GL_UNSIGNED_BYTE, texels.data());
    return name;
}

// The canvas has no alpha channel, as the intro's window has none: pixels read back opaque.

// Every test starts from the defaults the intro's set-up also starts from: identity matrices,
// full viewport, no blending, depth test or texturing, white, a black clear.
class GlGap : public ::testing::Test {
protected:
    // Also called by hand between the cases of a loop. It resets neither the depth function, the
    // pixel alignment nor the display lists, so these carry over from one test to the next.
    void SetUp() override {
        glViewport(0, 0, side, side);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBlendFunc(GL_ONE, GL_ZERO);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // GL can hold more than one error flag and glGetError clears one at a time, so this reads
        // until none is left. Otherwise an earlier error would be blamed on the test about to run.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
};

// --- display lists ---------------------------------------------------------------------------

// What the intro's model list holds: a colour and line strips; a filled quad besides.
void shape() {
    // The colour is part of the recorded calls: glColor3f ends in glColor4f, which puts it in the
    // list while one is compiled.
    glColor3f(1.0f, 0.5f, 0.0f);
    glBegin(GL_LINE_STRIP);
    glVertex3f(-0.9f, -0.9f, 0.0f);
    glVertex3f(0.9f, -0.5f, 0.0f);
    glVertex3f(-0.2f, 0.8f, 0.0f);
    glEnd();
    glBegin(GL_QUADS);
    glVertex3f(0.2f, 0.2f, 0.0f);
    glVertex3f(0.6f, 0.2f, 0.0f);
    glVertex3f(0.6f, 0.6f, 0.0f);
    glVertex3f(0.2f, 0.6f, 0.0f);
    glEnd();
}

TEST_F(GlGap, ListReplayDrawsWhatTheCallsDrewAndCompilingDrawsNothing) {
    shape();
    const auto immediate = readFrame();
    ASSERT_TRUE(anyLit(immediate));

    glClear(GL_COLOR_BUFFER_BIT);
    // The immediate drawing left orange current. Back to white, the replay matches only if the
    // list itself carries the colour.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glNewList(1, GL_COMPILE);  // a fixed name, never asked of glGenLists, as the intro does
    shape();
    glEndList();
    EXPECT_FALSE(anyLit(readFrame()));

    glCallList(1);
    EXPECT_EQ(readFrame(), immediate);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The recorded red goes into the list and touches neither the kept colour nor the emulation's, so
// the first square is still green. Replaying runs glColor4f with no list being compiled, which
// makes red current for the second square.
TEST_F(GlGap, CompilingAColourLeavesTheCurrentColour) {
    glColor3f(0.0f, 1.0f, 0.0f);
    glNewList(2, GL_COMPILE);
    glColor3f(1.0f, 0.0f, 0.0f);
    glEndList();
    square();
    EXPECT_EQ(pixelAt(side / 2, side / 2), (Rgba{0, 255, 0, 255}));
    glCallList(2);
    square();
    EXPECT_EQ(pixelAt(side / 2, side / 2), (Rgba{255, 0, 0, 255}));
}

// An unknown name is looked up without being added, so the call neither draws nor creates a list.
TEST_F(GlGap, CallingAListNobodyMadeDrawsNothing) {
    glCallList(999);
    EXPECT_FALSE(anyLit(readFrame()));
}

// List 3 is empty but stored, so it counts as used. If it is the only one, the first request gets
// 1 and 2 and the second gets 4. If lists 1 and 2 are left from earlier tests, the answers are 4
// and 5, then 6. The checks therefore compare ranges and not fixed names.
TEST_F(GlGap, GeneratedListNamesAreNotInUse) {
    glNewList(3, GL_COMPILE);
    glEndList();
    const GLuint first = glGenLists(2);
    const GLuint second = glGenLists(1);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_FALSE(first <= 3 && 3 < first + 2);
    EXPECT_NE(second, 3u);
    EXPECT_FALSE(first <= second && second < first + 2);
}

// --- glPushAttrib / glPopAttrib --------------------------------------------------------------

struct StateCase {
    const char* name;
    GLbitfield bit;                       // the group it belongs to
    std::function<void(int)> set;         // to one of two distinct values, 0 or 1
    // Returns floats whatever the state's own type, so that flags, enums, rectangles and colours
    // all compare the same way.
    std::function<std::vector<float>()> read;
};

// The count must be at least the number of values GL writes for the name, 4 for the viewport, or
// the query would run past the vector.
std::vector<float> integers(GLenum name, int count) {
    std::vector<GLint> values(count);
    glGetIntegerv(name, values.data());
    return {values.begin(), values.end()};
}

// The current colour cannot be asked of the emulation, so it is drawn and read from the middle
// pixel. Texturing is switched off for the drawing, as a texture would be multiplied into the
// colour.
std::vector<float> drawnColour() {
    glPushMatrix();  // the read draws: keep what it touches out of the state under test
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_2D);
    square();
    if (texturing) glEnable(GL_TEXTURE_2D);
    glPopMatrix();
    const Rgba pixel = pixelAt(side / 2, side / 2);
    return {float(pixel[0]), float(pixel[1]), float(pixel[2])};
}

const std::vector<StateCase>& stateCases() {
    static const std::vector<StateCase> cases = {
        {"current colour", GL_CURRENT_BIT, [](int v) { glColor3f(v ? 0.0f : 1.0f, 0.5f, v ? 1.0f : 0.0f); },
         drawnColour},
        {"blend enable", GL_ENABLE_BIT, [](int v) { v ? glEnable(GL_BLEND) : glDisable(GL_BLEND); },
         [] { return std::vector<float>{float(glIsEnabled(GL_BLEND))}; }},
        {"depth test enable", GL_ENABLE_BIT, [](int v) { v ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST); },
         [] { return std::vector<float>{float(glIsEnabled(GL_DEPTH_TEST))}; }},
        {"2D texturing enable", GL_ENABLE_BIT,
         [](int v) { v ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D); },
         [] { return std::vector<float>{float(glIsEnabled(GL_TEXTURE_2D))}; }},
        {"blend function", GL_COLOR_BUFFER_BIT,
         [](int v) { v ? glBlendFunc(GL_ONE, GL_ONE) : glBlendFunc(GL_SRC_ALPHA, GL_ONE); },
         [] {
             // glBlendFunc sets the colour and alpha factors together while the push keeps four
             // separate ones, so all four are read to notice any that does not come back.
             auto values = integers(GL_BLEND_SRC_RGB, 1);
             for (GLenum name : {GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA, GL_BLEND_DST_ALPHA}) {
                 values.push_back(integers(name, 1)[0]);
             }
             return values;
         }},
        {"clear colour", GL_COLOR_BUFFER_BIT, [](int v) { glClearColor(v ? 0.5f : 0.0f, 0.25f, 0.0f, 1.0f); },
         [] {
             std::vector<float> values(4);
             glGetFloatv(GL_COLOR_CLEAR_VALUE, values.data());
             return values;
         }},
        {"depth function", GL_DEPTH_BUFFER_BIT, [](int v) { glDepthFunc(v ? GL_ALWAYS : GL_LESS); },
         [] { return integers(GL_DEPTH_FUNC, 1); }},
        {"viewport", GL_VIEWPORT_BIT, [](int v) { v ? glViewport(0, 0, 16, 12) : glViewport(0, 0, side, side); },
         [] { return integers(GL_VIEWPORT, 4); }},
        {"matrix mode", GL_TRANSFORM_BIT, [](int v) { glMatrixMode(v ? GL_PROJECTION : GL_MODELVIEW); },
         [] { return integers(GL_MATRIX_MODE, 1); }},
        {"bound 2D texture", GL_TEXTURE_BIT,
         [](int v) {
             // Made at the first call, when a GL context exists, and shared by the tests that
             // follow. Making them binds each in turn, so the wanted one is bound afterwards. The
             // comparison is of texture names, not texels.
             static const GLuint names[2] = {texture(4, GL_RGBA, {9, 9, 9, 9}, 1, 1),
                                             texture(4, GL_RGBA, {7, 7, 7, 7}, 1, 1)};
             glBindTexture(GL_TEXTURE_2D, names[v]);
         },
         [] { return integers(GL_TEXTURE_BINDING_2D, 1); }},
    };
    return cases;
}

TEST_F(GlGap, PopAttribRestoresWhatPushAttribSaw) {
    for (const StateCase& state : stateCases()) {
        state.set(0);
        const auto before = state.read();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        state.set(1);
        // If both settings read the same, the check after the pop would pass even if nothing were
        // restored.
        ASSERT_NE(state.read(), before) << state.name << ": the two values must differ";
        glPopAttrib();
        EXPECT_EQ(state.read(), before) << state.name;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << state.name;
        SetUp();
    }
}

// The pushed mask holds every group except the state's own, so the second value must survive the
// pop.
TEST_F(GlGap, PopAttribLeavesGroupsThePushDidNotName) {
    for (const StateCase& state : stateCases()) {
        const GLbitfield others = GL_ALL_ATTRIB_BITS & ~state.bit;
        state.set(0);
        glPushAttrib(others);
        state.set(1);
        const auto changed = state.read();
        glPopAttrib();
        // Each enable also belongs to the colour, depth or texture group, which the pop restores.
        if (state.bit != GL_ENABLE_BIT) EXPECT_EQ(state.read(), changed) << state.name;
        SetUp();
    }
}

// The stack holds the 10 and then the 20 viewport when 30 is set, so the pops must give 20 first
// and 10 after it.
TEST_F(GlGap, NestedPushesPopInOrder) {
    glViewport(0, 0, 10, 10);
    glPushAttrib(GL_VIEWPORT_BIT);
    glViewport(0, 0, 20, 20);
    glPushAttrib(GL_VIEWPORT_BIT);
    glViewport(0, 0, 30, 30);
    glPopAttrib();
    EXPECT_EQ(integers(GL_VIEWPORT, 4), (std::vector<float>{0, 0, 20, 20}));
    glPopAttrib();
    EXPECT_EQ(integers(GL_VIEWPORT, 4), (std::vector<float>{0, 0, 10, 10}));
}

// --- enables and textures --------------------------------------------------------------------

TEST_F(GlGap, TextureEnableIsAnsweredAndTexturingFollowsIt) {
    // The texel is multiplied by the current white, so red shows that texturing is on and white
    // that it is off. The flag and the drawing are checked separately because the answer is kept
    // apart from the emulation's own state.
    texture(4, GL_RGBA, {255, 0, 0, 255}, 1, 1);
    glEnable(GL_TEXTURE_2D);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    square();
    EXPECT_EQ(pixelAt(side / 2, side / 2), (Rgba{255, 0, 0, 255}));
    glDisable(GL_TEXTURE_2D);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    square();
    EXPECT_EQ(pixelAt(side / 2, side / 2), (Rgba{255, 255, 255, 255}));
}

struct FormatCase {
    GLint components;
    GLenum format;
    std::vector<unsigned char> texel;
    Rgba drawn;
};

TEST_F(GlGap, ComponentCountsUploadAsTheirFormats) {
    const FormatCase cases[] = {
        {3, GL_RGB, {10, 200, 30}, {10, 200, 30, 255}},
        {4, GL_RGBA, {40, 50, 250, 255}, {40, 50, 250, 255}},
    };
    for (const FormatCase& c : cases) {
        std::vector<unsigned char> texels;
        // All four texels are alike, so the result does not depend on which one the middle pixel
        // samples.
        for (int i = 0; i < 4; ++i) texels.insert(texels.end(), c.texel.begin(), c.texel.end());
        texture(c.components, c.format, texels, 2, 2);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.components;
        glEnable(GL_TEXTURE_2D);
        square();
        EXPECT_EQ(pixelAt(side / 2, side / 2), c.drawn) << c.components;
    }
}

TEST_F(GlGap, ClampWrapsAsClampToEdge) {
    texture(3, GL_RGB, {1, 2, 3}, 1, 1);
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        glTexParameteri(GL_TEXTURE_2D, wrap, GL_CLAMP);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, wrap, &value);
        EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
    }
}

// --- lines -----------------------------------------------------------------------------------

int litInColumn(const std::vector<unsigned char>& frame, int x) {
    int lit = 0;
    for (int y = 0; y < side; ++y) lit += frame[(y * side + x) * 4] != 0;
    return lit;
}

// A level line along the canvas's middle, its rows split evenly by it: each width covers that
// many rows, whether WebGL draws it (1) or the gap does (above 1).
TEST_F(GlGap, LinesAreAsWideAsAsked) {
    for (const float width : {1.0f, 2.0f, 4.0f}) {
        glClear(GL_COLOR_BUFFER_BIT);
        glLineWidth(width);
        glBegin(GL_LINE_STRIP);
        glVertex3f(-0.8f, 0.0f, 0.0f);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex3f(0.8f, 0.0f, 0.0f);
        glEnd();
        const auto frame = readFrame();
        for (int x : {side / 4, side / 2 + 3, 3 * side / 4}) EXPECT_EQ(litInColumn(frame, x), int(width)) << width << " at " << x;
        EXPECT_EQ(litInColumn(frame, 2), 0) << width << ": beyond the line's end";
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << width;
    }
    glLineWidth(1.0f);
}

// A wide line from in front of the eye to behind it is drawn up to the near plane, as GL cuts
// it, and no further: projected as it is, its end behind the eye would land above the middle.
// It lies in the plane through the eye and the column x = 32.5, so it runs down that column.
TEST_F(GlGap, WideLinesAreCutAtTheNearPlane) {
    glMatrixMode(GL_PROJECTION);
    gluPerspective(90.0, 1.0, 0.5, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLineWidth(3.0f);
    glBegin(GL_LINES);
    glVertex3f(2.0f / side, -1.0f, -2.0f);  // in view: the column's row 16
    glVertex3f(-2.0f / side, -1.0f, 2.0f);  // behind the eye
    glEnd();
    glLineWidth(1.0f);
    const auto frame = readFrame();
    for (int x : {31, 32, 33}) EXPECT_EQ(litInColumn(frame, x), 16) << "column " << x;
    for (int x : {30, 34}) EXPECT_EQ(litInColumn(frame, x), 0) << "column " << x;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The emulation leaves the texture coordinates of the last draw that had them in place unless
// told otherwise: a line strip with none, longer than that draw, must still draw (Firefox
// refuses a draw that reads past an array's end).
TEST_F(GlGap, ALongStripAfterATexturedQuadDraws) {
    texture(3, GL_RGB, {255, 255, 255}, 1, 1);
    glEnable(GL_TEXTURE_2D);
    square(0.1f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i <= 20; ++i) glVertex3f(-0.9f + 0.09f * float(i), 0.5f, 0.0f);
    glEnd();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_GT(litInColumn(readFrame(), side / 2), 0);
}

// --- hints and shading -----------------------------------------------------------------------

// The intro's set-up asks for perspective correction, which WebGL has no hint for, and smooth
// shading, which WebGL always does; a hint WebGL 1 has still reaches it.
TEST_F(GlGap, HintsWebGlLacksAreTakenAndTheOthersSet) {
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glShadeModel(GL_SMOOTH);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glHint(GL_GENERATE_MIPMAP_HINT, GL_NICEST);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GLint mode = 0;
    glGetIntegerv(GL_GENERATE_MIPMAP_HINT, &mode);
    EXPECT_EQ(mode, GL_NICEST);
}

// --- GLU -------------------------------------------------------------------------------------

TEST_F(GlGap, ScaleImageReadsTightRowsAndLeavesNoError) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A red row over a blue one, 9 bytes each (not a multiple of 4), widened to 6 pixels: a
    // row read from the wrong place mixes the colours or reads past the end.
    const unsigned char in[] = {255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255};
    // Two rows of 18 bytes, 36 in all, which fits only with a pack alignment of 1: at 4 each row
    // would start 20 bytes after the last.
    unsigned char out[6 * 2 * 3] = {};
    ASSERT_EQ(gluScaleImage(GL_RGB, 3, 2, GL_UNSIGNED_BYTE, in, 6, 2, GL_UNSIGNED_BYTE, out), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    for (int row = 0; row < 2; ++row) {
        const std::array<unsigned char, 3> colour = row == 0 ? std::array<unsigned char, 3>{255, 0, 0}
                                                             : std::array<unsigned char, 3>{0, 0, 255};
        for (int x = 0; x < 6; ++x) {
            const unsigned char* p = out + (row * 6 + x) * 3;
            EXPECT_EQ((std::array<unsigned char, 3>{p[0], p[1], p[2]}), colour) << "row " << row << ", x " << x;
        }
    }
}

// WebGL 1 takes mipmaps only for sizes that are powers of two, so a 5 x 3 image has to be rescaled
// first. With green everywhere, neither scaling nor filtering may change the colour.
TEST_F(GlGap, Build2DMipmapsMakesAChainThatMinifies) {
    std::vector<unsigned char> green;
    for (int i = 0; i < 5 * 3; ++i) green.insert(green.end(), {0, 255, 0});
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    ASSERT_EQ(gluBuild2DMipmaps(GL_TEXTURE_2D, 3, 5, 3, GL_RGB, GL_UNSIGNED_BYTE, green.data()), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glEnable(GL_TEXTURE_2D);
    // Half of 0.05 makes a square 0.1 * 32 = 3.2 pixels wide, still covering the centre of the
    // sampled pixel.
    square(0.05f);  // a few pixels: sampled from a small level, which must be complete
    EXPECT_EQ(pixelAt(side / 2, side / 2), (Rgba{0, 255, 0, 255}));
}

TEST_F(GlGap, PerspectiveShowsTheFieldOfView) {
    glMatrixMode(GL_PROJECTION);
    gluPerspective(90.0, 1.0, 0.5, 10.0);  // at distance 2, x and y from -2 to 2 are in view
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.0f, 0.0f, -2.0f);
    square();  // -1 to 1: the middle half of the canvas
    EXPECT_EQ(pixelAt(side / 2, side / 2), (Rgba{255, 255, 255, 255}));
    // The square's left edge falls at pixel 16, so 18 must be lit and 14 black. The two pixels
    // either way allow for rounding at the edge.
    EXPECT_EQ(pixelAt(side / 4 + 2, side / 2), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(side / 4 - 2, side / 2), (Rgba{0, 0, 0, 255}));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("gl_gap", 0, 0, side, side, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::printf("no GL context: %s\n", SDL_GetError());
        return 1;
    }
    // Needs the context made current above, as SetUp calls GL at once. The result is non-zero when
    // a test fails and becomes the exit status.
    const int failed = RUN_ALL_TESTS();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return failed;
}
