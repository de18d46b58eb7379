// The immediate-mode calls a display list can hold: while a list is compiled they go into it
// instead of to the emulation, lines wider than a pixel go to wide_lines, and glColor keeps
// the current colour for glPushAttrib.
#include "current_colour.h"
#include "display_lists.h"
#include "emulated_gl.h"
#include "wide_lines.h"

using gl_gap::ListCall;

namespace {

std::array<GLfloat, 4> colour = {1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

std::array<GLfloat, 4> gl_gap::currentColour() { return colour; }

extern "C" {

void glBegin(GLenum mode) {
    if (auto* list = gl_gap::compilingList()) {
        list->push_back({ListCall::Kind::Begin, mode, {}});
        return;
    }
    if (gl_gap::drawsWide(mode)) {
        gl_gap::beginWide(mode);
        return;
    }
    emscripten_glBegin(mode);
}

void glEnd() {
    if (auto* list = gl_gap::compilingList()) {
        list->push_back({ListCall::Kind::End, 0, {}});
        return;
    }
    if (gl_gap::insideWide()) {
        gl_gap::endWide();
        return;
    }
    emscripten_glEnd();
}

void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    if (auto* list = gl_gap::compilingList()) {
        list->push_back({ListCall::Kind::Vertex, 0, {x, y, z, 0.0f}});
        return;
    }
    if (gl_gap::insideWide()) {
        gl_gap::wideVertex(x, y, z);
        return;
    }
    emscripten_glVertex3f(x, y, z);
}

void glTexCoord2f(GLfloat s, GLfloat t) {
    if (auto* list = gl_gap::compilingList()) {
        list->push_back({ListCall::Kind::TexCoord, 0, {s, t, 0.0f, 0.0f}});
        return;
    }
    if (gl_gap::insideWide()) return;
    emscripten_glTexCoord2f(s, t);
}

void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    if (auto* list = gl_gap::compilingList()) {
        list->push_back({ListCall::Kind::Colour, 0, {red, green, blue, alpha}});
        return;
    }
    colour = {red, green, blue, alpha};
    emscripten_glColor4f(red, green, blue, alpha);
}

void glColor3f(GLfloat red, GLfloat green, GLfloat blue) { glColor4f(red, green, blue, 1.0f); }

}  // extern "C"
