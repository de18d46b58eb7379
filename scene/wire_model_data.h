// The pocket computer's drawing as data: outline points, front features and the two planes.
#pragma once

namespace wire_model {

// Model units; the origin lies between the planes, the front faces +z.
struct Point {
    float x, y;
};

struct Stroke {
    Point from, to;
};

// Corners of an axis-aligned rectangle.
struct Rectangle {
    float left, right, bottom, top;
};

// Where a closed 16-step polygon starts and which way it runs, as seen from the front.
enum class Winding {
    ClockwiseFromLeft,         // a(k) = 180 deg - k * 22.5 deg
    CounterClockwiseFromRight  // a(k) = k * 22.5 deg
};

struct Ellipse {
    Point centre;
    float radiusX, radiusY;
    Winding winding;
};

constexpr float backPlane = -0.0039611f;  // z of the back outlines
constexpr float frontPlane = 0.0426372f;  // z of the front outlines and every front feature

constexpr int bodyPointCount = 22;
extern const Point bodyOutline[bodyPointCount];  // P0 ... P21, in back-outline order

extern const Point topSectionEdge[6];  // B0 ... B5
extern const Stroke slotLines[4];      // in emission order, each from its right to its left end
extern const Ellipse smallCircle;
extern const Rectangle screen;
extern const Ellipse buttons[4];  // lower left, upper left, upper right, lower right
extern const Ellipse padOuterOval;
extern const Stroke padCross[4];
extern const Ellipse padInnerOval;

constexpr int bumpPointCount = 5;
extern const Point bump[bumpPointCount];  // T0 ... T4, first and last on the body's left side

}  // namespace wire_model
