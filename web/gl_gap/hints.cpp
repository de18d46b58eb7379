// glHint and glShadeModel, for what WebGL does by itself: it always interpolates in perspective
// and refuses the hint that asks for it (the others go on to the emulation), and it always
// shades smoothly, GL_SMOOTH, the model the intro asks for (the emulation only notes it has no
// glShadeModel).
#include "emulated_gl.h"

extern "C" {

void glHint(GLenum target, GLenum mode) {
    if (target == GL_PERSPECTIVE_CORRECTION_HINT) return;
    emscripten_glHint(target, mode);
}

void glShadeModel(GLenum) {}

}  // extern "C"
