// The order of the layers over a cleared frame.
#include "scene/intro_frame.h"

#include "scene/intro_layers.h"

#include <GL/gl.h>

void drawIntroFrame(std::uint32_t time) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawLightBurst(time);
    drawLogo(time);
    drawWireframe(time);
    drawGreetings(time);
}
