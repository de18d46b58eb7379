// The GL 1.1 texture values WebGL refuses, turned into the ones it takes: a component count
// as internal format (3, 4) and GL_CLAMP. GL_CLAMP differs from GL_CLAMP_TO_EDGE only where
// linear filtering reaches the border colour.
#include "emulated_gl.h"

namespace {

GLint webglInternalFormat(GLint internalFormat) {
    switch (internalFormat) {
        case 3: return GL_RGB;
        case 4: return GL_RGBA;
        default: return internalFormat;
    }
}

}  // namespace

extern "C" {

void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const void* pixels) {
    emscripten_glTexImage2D(target, level, webglInternalFormat(internalFormat), width, height, border, format, type,
                            pixels);
}

void glTexParameteri(GLenum target, GLenum name, GLint value) {
    const bool wrap = name == GL_TEXTURE_WRAP_S || name == GL_TEXTURE_WRAP_T;
    emscripten_glTexParameteri(target, name, wrap && value == GL_CLAMP ? GL_CLAMP_TO_EDGE : value);
}

}  // extern "C"
