#include "scene/layer_warm_up.h"

#include "scene/intro_layers.h"

#include <GL/gl.h>

namespace {

// From the light burst's first frame on, every layer blends with (GL_ONE, GL_ONE), the burst
// itself without the depth test, and never again with anything else; this frame shows every layer.
constexpr std::uint32_t afterBurstSwitch = 16000;

}  // namespace

void warmUpLayerStates(std::uint32_t shownTime) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // A corner of the frame is enough: the GL compiles for a state, whatever its size.
    glViewport(0, 0, 64, 48);
    if (shownTime < lightBurstStart) drawIntroFrame(afterBurstSwitch);
    darkenFrame(0.5f);  // the last second of --once
    glFinish();  // the drawing, and with it the compiling, happens now
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();  // the blend function, colour, texture and enables the first frame left
}
