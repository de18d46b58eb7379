// glEnable, glDisable and glIsEnabled. The emulation texture-maps as GL_TEXTURE_2D says but
// answers 0 when asked about it, so that one is kept here (texture unit 0, the intro's only).
#include "emulated_gl.h"

namespace {

bool texture2D = false;

}  // namespace

extern "C" {

void glEnable(GLenum cap) {
    if (cap == GL_TEXTURE_2D) texture2D = true;
    emscripten_glEnable(cap);
}

void glDisable(GLenum cap) {
    if (cap == GL_TEXTURE_2D) texture2D = false;
    emscripten_glDisable(cap);
}

GLboolean glIsEnabled(GLenum cap) {
    if (cap == GL_TEXTURE_2D) return texture2D ? GL_TRUE : GL_FALSE;
    return emscripten_glIsEnabled(cap);
}

}  // extern "C"
