// What the immediate-mode entry points and the display lists share: the list being compiled.
#pragma once

#include <GL/gl.h>

#include <vector>

namespace gl_gap {

// One immediate-mode call as a list holds it.
struct ListCall {
    enum class Kind { Begin, End, Vertex, TexCoord, Colour } kind;
    GLenum mode;         // Begin's primitive
    GLfloat values[4];   // Vertex: x, y, z; TexCoord: s, t; Colour: r, g, b, a
};

// The list between glNewList and glEndList, or null when none is being compiled.
std::vector<ListCall>* compilingList();

}  // namespace gl_gap
