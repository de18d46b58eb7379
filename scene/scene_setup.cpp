// Scene set-up: the GL state every layer starts from, the four pictures, the model's list and
// the burst's program.
#include "scene/scene_setup.h"

#include "scene/burst_program.h"
#include "scene/wire_model.h"
#include "textures/image_texture_builder.h"

#include <GL/gl.h>

#include <cstdint>

TextureInfo orangeTexture = {};
TextureInfo burstTexture = {};
TextureInfo greetingsTexture = {};
TextureInfo logoTexture = {};

namespace {

// The program's one builder, alive from before the entry point to exit.
ImageTextureBuilder textureBuilder;

const char* const resourceType = "RT_RCDATA";

struct PictureResource {
    std::uint16_t id;
    TextureInfo* record;
    SourceKind kind;
};

// In loading order.
const PictureResource pictures[] = {
    {135, &orangeTexture, SourceKind::Picture},
    {142, &burstTexture, SourceKind::Picture},
    {133, &greetingsTexture, SourceKind::Picture},
    {143, &logoTexture, SourceKind::KeyedPicture},  // pure black becomes transparent
};

}  // namespace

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

    // Full power-of-two size; every other setting stays: nearest, one level, black key.
    textureBuilder.setFullSize(1);
    // A picture that does not load keeps texture name 0, and its layer then draws untextured.
    for (const PictureResource& picture : pictures) {
        textureBuilder.loadFromResource(picture.id, resourceType, *picture.record, picture.kind);
    }

    loadBurstProgram();  // where it does not load, the burst is drawn in two passes

    glNewList(modelList, GL_COMPILE);
    wireModel.emitGeometry();
    glEndList();
    return true;
}
