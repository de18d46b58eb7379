// The current colour, which the emulation keeps but does not answer for.
#pragma once

#include <GL/gl.h>

#include <array>

namespace gl_gap {

// r, g, b, a as last set outside a list being compiled; (1, 1, 1, 1) at start, as in GL.
std::array<GLfloat, 4> currentColour();

}  // namespace gl_gap
