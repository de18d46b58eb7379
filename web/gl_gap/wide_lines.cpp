// Wide lines as triangles, in the window's own coordinates: each segment is taken to clip space,
// cut at the near plane, projected into the viewport, widened there by half the width on either
// side, and drawn back in normalised device coordinates under identity matrices.
#include "wide_lines.h"

#include "emulated_gl.h"

#include <cmath>
#include <vector>

namespace {

GLfloat width = 1.0f;  // pixels, as glLineWidth set it
GLenum primitive = 0;  // of the wide lines begun, 0 outside them

struct Point {
    double x, y, z, w;
};
std::vector<Point> vertices;  // in object coordinates, w = 1

bool isLine(GLenum mode) { return mode == GL_LINES || mode == GL_LINE_STRIP || mode == GL_LINE_LOOP; }

// m is column-major, as GL keeps it.
Point transform(const GLfloat (&m)[16], const Point& p) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12] * p.w, m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13] * p.w,
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14] * p.w, m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15] * p.w};
}

Point between(const Point& a, const Point& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

// Keeps the part of the segment in front of the near plane (z >= -w in clip space); false when
// none is.
bool cutAtNearPlane(Point& a, Point& b) {
    const double inA = a.z + a.w, inB = b.z + b.w;
    if (inA < 0 && inB < 0) return false;
    if (inA < 0) a = between(a, b, inA / (inA - inB));
    if (inB < 0) b = between(b, a, inB / (inB - inA));
    return a.w > 0 && b.w > 0;
}

struct Viewport {
    double x, y, width, height;  // pixels
};

// A clip-space point in window coordinates (x, y in pixels, z as in normalised coordinates).
Point toWindow(const Point& p, const Viewport& view) {
    return {view.x + (p.x / p.w + 1.0) * view.width / 2.0, view.y + (p.y / p.w + 1.0) * view.height / 2.0, p.z / p.w,
            1.0};
}

void emitFromWindow(const Point& p, const Viewport& view) {
    emscripten_glVertex3f(GLfloat((p.x - view.x) * 2.0 / view.width - 1.0),
                          GLfloat((p.y - view.y) * 2.0 / view.height - 1.0), GLfloat(p.z));
}

void emitRectangle(Point a, Point b, const Viewport& view) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0) return;  // a point: a rectangle of no area
    const double nx = -dy / length * width / 2.0, ny = dx / length * width / 2.0;
    const Point corners[4] = {{a.x - nx, a.y - ny, a.z, 1}, {a.x + nx, a.y + ny, a.z, 1},
                              {b.x + nx, b.y + ny, b.z, 1}, {b.x - nx, b.y - ny, b.z, 1}};
    for (int i : {0, 1, 2, 0, 2, 3}) emitFromWindow(corners[i], view);
}

void loadIdentity(GLenum matrix) {
    emscripten_glMatrixMode(matrix);
    emscripten_glPushMatrix();
    emscripten_glLoadIdentity();
}

void restore(GLenum matrix) {
    emscripten_glMatrixMode(matrix);
    emscripten_glPopMatrix();
}

}  // namespace

bool gl_gap::drawsWide(GLenum mode) { return width > 1.0f && isLine(mode); }

void gl_gap::beginWide(GLenum mode) {
    primitive = mode;
    vertices.clear();
}

void gl_gap::wideVertex(GLfloat x, GLfloat y, GLfloat z) { vertices.push_back({x, y, z, 1.0}); }

bool gl_gap::insideWide() { return primitive != 0; }

void gl_gap::endWide() {
    GLfloat modelView[16], projection[16];
    emscripten_glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    emscripten_glGetFloatv(GL_PROJECTION_MATRIX, projection);
    GLint box[4];
    emscripten_glGetIntegerv(GL_VIEWPORT, box);
    const Viewport view{double(box[0]), double(box[1]), double(box[2]), double(box[3])};
    std::vector<Point> clip;
    for (const Point& v : vertices) clip.push_back(transform(projection, transform(modelView, v)));
    if (primitive == GL_LINE_LOOP && clip.size() > 1) clip.push_back(clip.front());
    const std::size_t step = primitive == GL_LINES ? 2 : 1;

    GLint matrixMode = 0;
    emscripten_glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    loadIdentity(GL_PROJECTION);
    loadIdentity(GL_MODELVIEW);
    emscripten_glBegin(GL_TRIANGLES);
    for (std::size_t i = 0; i + 1 < clip.size(); i += step) {
        Point a = clip[i], b = clip[i + 1];
        if (cutAtNearPlane(a, b)) emitRectangle(toWindow(a, view), toWindow(b, view), view);
    }
    emscripten_glEnd();
    restore(GL_MODELVIEW);
    restore(GL_PROJECTION);
    emscripten_glMatrixMode(GLenum(matrixMode));
    primitive = 0;
}

extern "C" void glLineWidth(GLfloat pixels) {
    if (pixels > 0) width = pixels;  // WebGL's own lines stay 1 pixel wide
}
