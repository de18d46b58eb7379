// Emits the pocket computer's strips in their fixed order from the tables of wire_model_data.
#include "scene/wire_model.h"

#include "scene/wire_model_data.h"

#include <GL/gl.h>

#include <cmath>

using namespace wire_model;

WireModel wireModel;

namespace {

constexpr int ellipseSteps = 16;
constexpr double pi = 3.14159265358979323846;

void vertex(Point point, float z) { glVertex3f(point.x, point.y, z); }

void emitPolyline(const Point* points, int count, float z) {
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < count; ++i) vertex(points[i], z);
    glEnd();
}

void emitPolylineReversed(const Point* points, int count, float z) {
    glBegin(GL_LINE_STRIP);
    for (int i = count - 1; i >= 0; --i) vertex(points[i], z);
    glEnd();
}

void emitStroke(const Stroke& stroke) {
    glBegin(GL_LINE_STRIP);
    vertex(stroke.from, frontPlane);
    vertex(stroke.to, frontPlane);
    glEnd();
}

// One depth edge at each of two neighbouring outline points and the edge between them,
// starting on the plane `first`.
void emitWall(Point point, Point previous, float first, float second) {
    glBegin(GL_LINE_STRIP);
    vertex(point, first);
    vertex(point, second);
    vertex(previous, second);
    vertex(previous, first);
    glEnd();
}

// 17 vertices on the front plane; the last repeats the first exactly.
void emitEllipse(const Ellipse& ellipse) {
    glBegin(GL_LINE_STRIP);
    for (int k = 0; k <= ellipseSteps; ++k) {
        const int step = k % ellipseSteps;
        const double degrees =
            ellipse.winding == Winding::ClockwiseFromLeft ? 180.0 - step * 22.5 : step * 22.5;
        const double angle = degrees * pi / 180.0;
        glVertex3f(float(ellipse.centre.x + ellipse.radiusX * std::cos(angle)),
                   float(ellipse.centre.y + ellipse.radiusY * std::sin(angle)), frontPlane);
    }
    glEnd();
}

// P0, P1, ..., P21 or P0, P21, ..., P1, then P0 twice: the outline closes on a zero-length edge.
void emitBodyOutline(float z, bool reversed) {
    glBegin(GL_LINE_STRIP);
    vertex(bodyOutline[0], z);
    for (int i = 1; i < bodyPointCount; ++i) vertex(bodyOutline[reversed ? bodyPointCount - i : i], z);
    vertex(bodyOutline[0], z);
    vertex(bodyOutline[0], z);
    glEnd();
}

// Wall i joins Pi to P(i-1), with P22 standing for P0; wall 0 joins P0 to itself.
void emitBodyWalls() {
    for (int i = 0; i <= bodyPointCount; ++i) {
        const Point previous = bodyOutline[i == 0 ? 0 : i - 1];
        emitWall(bodyOutline[i % bodyPointCount], previous, frontPlane, backPlane);
    }
}

void emitBump() {
    emitPolyline(bump, bumpPointCount, frontPlane);
    for (int i = 1; i < bumpPointCount; ++i) emitWall(bump[i], bump[i - 1], backPlane, frontPlane);
    emitPolylineReversed(bump, bumpPointCount, backPlane);
}

// Top left, top right, bottom right, bottom left, then top left twice.
void emitScreen() {
    const Point corners[6] = {{screen.left, screen.top},    {screen.right, screen.top},
                              {screen.right, screen.bottom}, {screen.left, screen.bottom},
                              {screen.left, screen.top},    {screen.left, screen.top}};
    emitPolyline(corners, 6, frontPlane);
}

}  // namespace

void WireModel::emitGeometry() {
    glColor3f(1.0f, 1.0f, 1.0f);
    emitBodyOutline(backPlane, false);
    emitBodyWalls();
    emitBodyOutline(frontPlane, true);
    emitPolyline(topSectionEdge, 6, frontPlane);
    for (const Stroke& slot : slotLines) emitStroke(slot);
    emitEllipse(smallCircle);
    emitBump();
    emitScreen();
    for (const Ellipse& button : buttons) emitEllipse(button);
    emitEllipse(padOuterOval);
    for (const Stroke& stroke : padCross) emitStroke(stroke);
    emitEllipse(padInnerOval);
}
