// The pocket computer's coordinates, in model units.
#include "scene/wire_model_data.h"

namespace wire_model {

const Point bodyOutline[bodyPointCount] = {
    {0.0646763f, 0.179175f},     // P0
    {0.0781139f, 0.172798f},     // P1, right shoulder
    {0.131865f, 0.166422f},      // P2
    {0.131865f, -0.11415f},      // P3, the rounded bottom from here
    {0.111708f, -0.13328f},      // P4
    {0.0848327f, -0.146033f},    // P5
    {0.0445197f, -0.158786f},    // P6
    {0.0109256f, -0.165162f},    // P7
    {-0.0159498f, -0.165162f},   // P8
    {-0.049544f, -0.158786f},    // P9
    {-0.0898569f, -0.146033f},   // P10
    {-0.116732f, -0.13328f},     // P11
    {-0.136889f, -0.11415f},     // P12, to here
    {-0.136889f, 0.166422f},     // P13
    {-0.0831381f, 0.172798f},    // P14, left shoulder; the arched top section from here
    {-0.0697005f, 0.179175f},    // P15
    {-0.0562627f, 0.185552f},    // P16
    {-0.0361062f, 0.191928f},    // P17
    {-0.00923091f, 0.198305f},   // P18
    {0.00420684f, 0.198305f},    // P19
    {0.0310821f, 0.191928f},     // P20
    {0.0512386f, 0.185552f},     // P21
};

const Point topSectionEdge[6] = {
    {0.0781139f, 0.173238f},   // B0
    {0.0713951f, 0.141905f},   // B1
    {0.0243634f, 0.135638f},   // B2
    {-0.0293874f, 0.135638f},  // B3
    {-0.0764193f, 0.141905f},  // B4
    {-0.0831381f, 0.173238f},  // B5
};

constexpr float slotRight = 0.0310821f;
constexpr float slotLeft = -0.0361062f;
const Stroke slotLines[4] = {
    {{slotRight, 0.166971f}, {slotLeft, 0.166971f}},
    {{slotRight, 0.160705f}, {slotLeft, 0.160705f}},
    {{slotRight, 0.154438f}, {slotLeft, 0.154438f}},
    {{slotRight, 0.173238f}, {slotLeft, 0.173238f}},
};

// The small circle and the buttons share one size.
constexpr float knobRadiusX = 0.0067188f;
constexpr float knobRadiusY = 0.0062665f;

const Ellipse smallCircle = {{0.0579576f, 0.166971f}, knobRadiusX, knobRadiusY, Winding::ClockwiseFromLeft};

const Rectangle screen = {-0.110013f, 0.104989f, -0.102496f, 0.123105f};

const Ellipse buttons[4] = {
    {{-0.0898569f, -0.127563f}, knobRadiusX, knobRadiusY, Winding::ClockwiseFromLeft},  // lower left
    {{-0.0764192f, -0.11503f}, knobRadiusX, knobRadiusY, Winding::ClockwiseFromLeft},   // upper left
    {{0.0713952f, -0.11503f}, knobRadiusX, knobRadiusY, Winding::ClockwiseFromLeft},    // upper right
    {{0.0848329f, -0.127563f}, knobRadiusX, knobRadiusY, Winding::ClockwiseFromLeft},   // lower right
};

constexpr Point padCentre = {-0.002512f, -0.133829f};
const Ellipse padOuterOval = {padCentre, 0.0671884f, 0.0188f, Winding::CounterClockwiseFromRight};
const Ellipse padInnerOval = {padCentre, 0.0604698f, 0.0125335f, Winding::CounterClockwiseFromRight};

const Stroke padCross[4] = {
    {{-0.00923097f, -0.133829f}, {-0.0495439f, -0.133829f}},
    {{0.0445197f, -0.133829f}, {0.00420684f, -0.133829f}},
    {{-0.002512f, -0.127562f}, {-0.002512f, -0.133829f}},
    {{-0.002512f, -0.140096f}, {-0.002512f, -0.146362f}},
};

const Point bump[bumpPointCount] = {
    {-0.136889f, 0.110571f},  // T0
    {-0.150326f, 0.135638f},  // T1
    {-0.157045f, 0.154438f},  // T2, the model's left-most point
    {-0.150326f, 0.160705f},  // T3
    {-0.136889f, 0.166971f},  // T4
};

}  // namespace wire_model
