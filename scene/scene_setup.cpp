// Scene set-up: the GL state every layer starts from, the four pictures and the model's list.
#include "scene/scene_setup.h"

#include "scene/wire_model.h"

#include <GL/gl.h>

TextureInfo orangeTexture = {};
TextureInfo burstTexture = {};
TextureInfo greetingsTexture = {};
TextureInfo logoTexture = {};

bool setUpScene() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_BLEND);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glDepthFunc(GL_LESS);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // additive, weighted by the source alpha

    glNewList(modelList, GL_COMPILE);
    wireModel.emitGeometry();
    glEndList();
    return true;
}
