// glPushAttrib and glPopAttrib, which the emulation lacks, for the state the intro changes
// between them: the current colour, the enables of blending, depth test and 2D texturing, the
// blend function and clear colour, the depth function, the viewport, the matrix mode and the
// bound 2D texture. A push keeps all of it; a pop puts back what the pushed mask names.
#define GL_GLEXT_PROTOTYPES
#include "current_colour.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

namespace {

struct Saved {
    GLbitfield mask;
    std::array<GLfloat, 4> colour;
    GLboolean blend, depthTest, texture2D;
    GLint blendSourceRgb, blendDestinationRgb, blendSourceAlpha, blendDestinationAlpha;
    GLfloat clearColour[4];
    GLint depthFunction;
    GLint viewport[4];
    GLint matrixMode;
    GLint texture2DBinding;
};

std::vector<Saved> stack;

void setEnabled(GLenum cap, GLboolean on) {
    if (on) glEnable(cap);
    else glDisable(cap);
}

}  // namespace

extern "C" {

void glPushAttrib(GLbitfield mask) {
    Saved saved = {};
    saved.mask = mask;
    saved.colour = gl_gap::currentColour();
    saved.blend = glIsEnabled(GL_BLEND);
    saved.depthTest = glIsEnabled(GL_DEPTH_TEST);
    saved.texture2D = glIsEnabled(GL_TEXTURE_2D);
    glGetIntegerv(GL_BLEND_SRC_RGB, &saved.blendSourceRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &saved.blendDestinationRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &saved.blendSourceAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &saved.blendDestinationAlpha);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, saved.clearColour);
    glGetIntegerv(GL_DEPTH_FUNC, &saved.depthFunction);
    glGetIntegerv(GL_VIEWPORT, saved.viewport);
    glGetIntegerv(GL_MATRIX_MODE, &saved.matrixMode);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved.texture2DBinding);
    stack.push_back(saved);
}

void glPopAttrib() {
    if (stack.empty()) return;
    const Saved saved = stack.back();
    stack.pop_back();
    const GLbitfield mask = saved.mask;
    if (mask & GL_CURRENT_BIT) glColor4f(saved.colour[0], saved.colour[1], saved.colour[2], saved.colour[3]);
    if (mask & (GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT)) setEnabled(GL_BLEND, saved.blend);
    if (mask & (GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT)) setEnabled(GL_DEPTH_TEST, saved.depthTest);
    if (mask & (GL_ENABLE_BIT | GL_TEXTURE_BIT)) setEnabled(GL_TEXTURE_2D, saved.texture2D);
    if (mask & GL_COLOR_BUFFER_BIT) {
        glBlendFuncSeparate(saved.blendSourceRgb, saved.blendDestinationRgb, saved.blendSourceAlpha,
                            saved.blendDestinationAlpha);
        glClearColor(saved.clearColour[0], saved.clearColour[1], saved.clearColour[2], saved.clearColour[3]);
    }
    if (mask & GL_DEPTH_BUFFER_BIT) glDepthFunc(saved.depthFunction);
    if (mask & GL_VIEWPORT_BIT) glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    if (mask & GL_TRANSFORM_BIT) glMatrixMode(saved.matrixMode);
    if (mask & GL_TEXTURE_BIT) glBindTexture(GL_TEXTURE_2D, saved.texture2DBinding);
}

}  // extern "C"
