#include "scene/layer_warm_up.h"

#include "scene/intro_layers.h"

#include <GL/gl.h>

#include <cstdint>

namespace {

// Before 15 s every layer blends with (GL_SRC_ALPHA, GL_ONE); from the light burst's first
// frame on, all of them with (GL_ONE, GL_ONE), the burst itself without the depth test.
// Both times show every layer.
const std::uint32_t warmUpTimes[] = {3000, 16000};

}  // namespace

void warmUpLayerStates() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // A corner of the frame is enough: the GL compiles for a state, whatever its size.
    glViewport(0, 0, 64, 48);
    for (std::uint32_t time : warmUpTimes) drawIntroFrame(time);
    glFinish();  // the drawing, and with it the compiling, happens now
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();  // the blend function, colour, texture and enables of set-up
}
