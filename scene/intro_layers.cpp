// The light bursts, the logo, the tumbling model and the greeting lines.
// Precision: the rates, distances and brightnesses below are the float values the timeline is
// made of (0.018181818f is 1/55 rounded to float, not 1/55); -2/55 and the peak 0.8 are doubles.
// Products, differences and sines are formed in double from those values, so the only rounding is
// the last one, to float, where glColor3f, glRotatef or glTranslatef takes the result. The
// rotations take the clock as a float, which holds every millisecond exactly for the first
// 16,777,216 ms (4.66 hours) and coarser steps after that.
#include "scene/intro_layers.h"

#include "scene/burst_program.h"
#include "scene/greeting_phases.h"
#include "scene/scene_setup.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>

namespace {

// Degrees per millisecond.
constexpr float turnPer55 = 0.018181818f;                // 1/55
constexpr double burstCounterTurn = -0.03636363636363636;  // -2/55, double as written
constexpr float turnPer45 = 0.022222223f;                // 1/45
constexpr float turnPer50 = 0.02f;                       // 1/50

constexpr std::uint32_t burstRiseEnd = 17500;  // ms
constexpr float burstRiseRate = 0.00015384615f;  // radians per ms, 1/6500
constexpr float burstHold = 0.3f;
constexpr double peakBrightness = 0.8;

constexpr float farDistance = 10.0f;    // model units
constexpr float approachRate = 0.001f;  // model units per ms
constexpr float nearDistance = 0.6f;    // model units

constexpr std::uint32_t greetingsClockUnit = 5;  // ms

void textureQuad(float halfWidth, float halfHeight, float z, float tLow, float tHigh) {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, tLow);
    glVertex3f(-halfWidth, -halfHeight, z);
    glTexCoord2f(1.0f, tLow);
    glVertex3f(halfWidth, -halfHeight, z);
    glTexCoord2f(1.0f, tHigh);
    glVertex3f(halfWidth, halfHeight, z);
    glTexCoord2f(0.0f, tHigh);
    glVertex3f(-halfWidth, halfHeight, z);
    glEnd();
}

}  // namespace

void drawIntroFrame(std::uint32_t time) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawLightBurst(time);
    drawLogo(time);
    drawWireframe(time);
    drawGreetings(time);
}

void darkenFrame(float level) {
    if (level >= 1.0f) return;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TRANSFORM_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_SRC_ALPHA);  // what is there, times the level
    glColor4f(0.0f, 0.0f, 0.0f, level < 0.0f ? 0.0f : level);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    drawUnitQuad();  // the whole viewport
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();  // the blend function, colour, enables and the matrix mode
}

void drawUnitQuad() { textureQuad(1.0f, 1.0f, 0.0f, 0.0f, 1.0f); }

int drawLightBurst(std::uint32_t time) {
    if (time < lightBurstStart) return 0;
    const double brightness =
        time > burstRiseEnd ? double(burstHold)
                            : peakBrightness * std::sin(double(time - lightBurstStart) * double(burstRiseRate));
    const float c = float(brightness);
    glColor3f(c, c, c);
    glDisable(GL_DEPTH_TEST);
    glPushMatrix();
    // Never set back: every later layer of every frame blends (GL_ONE, GL_ONE) from here on.
    glBlendFunc(GL_ONE, GL_ONE);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -1.33f);
    const float firstTurn = float(double(float(time)) * double(turnPer55));
    // Adds to the first turn, so the second copy turns the other way at the same speed.
    const float counterTurn = float(double(float(time)) * burstCounterTurn);
    glBindTexture(GL_TEXTURE_2D, burstTexture.textureId);
    if (burstProgramInUse()) {
        drawBurstCopiesInOnePass(firstTurn, counterTurn);
    } else {
        glRotatef(firstTurn, 0.0f, 0.0f, 1.0f);
        drawUnitQuad();
        glRotatef(counterTurn, 0.0f, 0.0f, 1.0f);
        drawUnitQuad();
    }
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    return 1;
}

void drawLogo(std::uint32_t) {
    glLoadIdentity();
    glPushMatrix();
    glColor3f(1.0f, 1.0f, 1.0f);
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, logoTexture.textureId);
    glTranslatef(-0.09f, 0.1f, -1.3f);
    textureQuad(0.07f, 0.01f, 1.0f, 0.0f, 1.0f);  // 7 : 1, upright
    glPopMatrix();
}

int drawWireframe(std::uint32_t time) {
    glLoadIdentity();
    double distance = double(farDistance) - double(time) * double(approachRate);
    if (distance < double(nearDistance)) distance = nearDistance;
    glTranslatef(0.0f, 0.0f, float(-distance));
    const float tumble = float(double(float(time)) * double(turnPer55));
    glRotatef(tumble, 0.0f, 0.0f, 1.0f);
    glRotatef(tumble, 1.0f, 0.0f, 0.0f);
    glRotatef(float(double(float(time)) * double(turnPer45)), 0.0f, 1.0f, 0.0f);
    glRotatef(float(double(float(time)) * double(turnPer50)), 0.0f, 0.0f, 1.0f);
    // The list sets white and carries no texture coordinates: every line shows the flat orange.
    glBindTexture(GL_TEXTURE_2D, orangeTexture.textureId);
    // Added weighted by alpha, which is 1 except on smooth lines' edges, where it is the pixel's
    // coverage (see projectScene).
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glCallList(modelList);
    glPopAttrib();
    glFlush();
    return 1;
}

int drawGreetings(std::uint32_t time) {
    const std::uint32_t g = time / greetingsClockUnit;
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, greetingsTexture.textureId);
    glTranslatef(0.0f, -0.07f, -1.2f);
    const GreetingPhase* phase = findGreetingPhase(g);
    if (!phase) return 1;  // from 100 s on no line is drawn
    // Negative brightness is passed on; the pipeline clamps it to black.
    const float f = float(peakBrightness * std::sin(double(g - phase->firstG) * double(phase->rate)));
    glColor3f(f, f, f);
    textureQuad(0.08f, 0.005f, 1.0f, phase->tLow, phase->tHigh);  // 16 : 1, a 8 : 1 band stretched
    return 1;
}
