#include "scene/burst_program.h"

#include "platform/window/gl_functions.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstring>

namespace {

// A fixed program name, never requested from the GL (binding an unused name creates it).
constexpr GLuint burstProgramName = 1;

// fragment.color is the brightness; the two reads are added before it weighs them, so that
// only the final result is clamped, as the second pass's blend clamps its sum.
constexpr char burstProgramText[] =
    "!!ARBfp1.0\n"
    "TEMP first, second;\n"
    "TEX first, fragment.texcoord[0], texture[0], 2D;\n"
    "TEX second, fragment.texcoord[1], texture[0], 2D;\n"
    "ADD first, first, second;\n"
    "MUL result.color, first, fragment.color;\n"
    "END\n";

PFNGLBINDPROGRAMARBPROC bindProgram = nullptr;
PFNGLPROGRAMSTRINGARBPROC programString = nullptr;
PFNGLMULTITEXCOORD2FARBPROC multiTexCoord2f = nullptr;

bool loaded = false;
bool used = false;

// Whole names only: GL_ARB_fragment_program is also the start of GL_ARB_fragment_program_shadow.
bool glOffers(const char* extension) {
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::size_t length = std::strlen(extension);
    for (const char* at = list; at && (at = std::strstr(at, extension)); at += length) {
        const bool starts = at == list || at[-1] == ' ';
        if (starts && (at[length] == ' ' || at[length] == '\0')) return true;
    }
    return false;
}

template <typename Function>
bool lookUp(Function& function, const char* name) {
    function = reinterpret_cast<Function>(platform::glFunction(name));
    return function != nullptr;
}

}  // namespace

bool loadBurstProgram() {
    loaded = false;
    if (!glOffers("GL_ARB_fragment_program") || !glOffers("GL_ARB_multitexture")) return false;
    if (!lookUp(bindProgram, "glBindProgramARB") || !lookUp(programString, "glProgramStringARB") ||
        !lookUp(multiTexCoord2f, "glMultiTexCoord2fARB"))
        return false;
    bindProgram(GL_FRAGMENT_PROGRAM_ARB, burstProgramName);
    programString(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, GLsizei(sizeof burstProgramText - 1),
                  burstProgramText);
    GLint errorAt = 0;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &errorAt);
    while (glGetError() != GL_NO_ERROR) {
        // a refused program leaves an error behind; nothing after this should find it
    }
    loaded = errorAt == -1;
    return loaded;
}

void useBurstProgram(bool use) { used = use; }

bool burstProgramInUse() { return loaded && used; }

void drawBurstCopiesInOnePass(float firstTurn, float counterTurn) {
    // The copies turn about their centre and never reach past sqrt(2) from it, so one square of
    // that half side, unturned, holds them both. Outside a copy its coordinates leave [0, 1],
    // where the border (black, alpha 0) is read: nothing is added there, as no quad was drawn.
    constexpr double reach = 1.4142135623730951;
    constexpr double radiansPerDegree = 3.14159265358979323846 / 180.0;
    const double turns[2] = {double(firstTurn) * radiansPerDegree,
                             (double(firstTurn) + double(counterTurn)) * radiansPerDegree};
    GLint wrapS = GL_CLAMP, wrapT = GL_CLAMP;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    bindProgram(GL_FRAGMENT_PROGRAM_ARB, burstProgramName);
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    glBegin(GL_QUADS);
    const double corners[4][2] = {{-reach, -reach}, {reach, -reach}, {reach, reach}, {-reach, reach}};
    for (const auto& corner : corners) {
        const double x = corner[0], y = corner[1];
        for (int copy = 0; copy < 2; ++copy) {
            // Where the corner falls on a unit quad turned by turns[copy], as texture coordinates.
            const double c = std::cos(turns[copy]), s = std::sin(turns[copy]);
            multiTexCoord2f(GL_TEXTURE0_ARB + GLenum(copy), float(0.5 + 0.5 * (c * x + s * y)),
                            float(0.5 + 0.5 * (c * y - s * x)));
        }
        glVertex3f(float(x), float(y), 0.0f);
    }
    glEnd();
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
}
