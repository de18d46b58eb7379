// glHint. WebGL always interpolates in perspective and refuses the hint that asks for it; the
// others go on to the emulation.
#include "emulated_gl.h"

extern "C" void glHint(GLenum target, GLenum mode) {
    if (target == GL_PERSPECTIVE_CORRECTION_HINT) return;
    emscripten_glHint(target, mode);
}
