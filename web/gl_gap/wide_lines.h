// Lines wider than a pixel, which WebGL does not draw (its widest line is 1 pixel in the
// browsers here): between glBegin and glEnd of a line primitive at such a width the vertices
// are kept, and glEnd draws each segment as GL draws a wide line into a multisampled frame, a
// rectangle as wide as the line and as long as the segment, centred on it.
#pragma once

#include <GL/gl.h>

namespace gl_gap {

// Whether glBegin(mode) now starts wide lines: a line primitive at a width above 1.
bool drawsWide(GLenum mode);
void beginWide(GLenum mode);
void wideVertex(GLfloat x, GLfloat y, GLfloat z);
// Draws the rectangles in the current colour, through the current matrices and viewport, cut
// where a segment passes the near plane; texture coordinates are not kept (the intro's lines
// carry none).
void endWide();
// Whether vertices are being kept for wide lines.
bool insideWide();

}  // namespace gl_gap
