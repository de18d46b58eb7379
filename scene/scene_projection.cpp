// The letterbox rule in integers, and the scene's projection into it.
#include "scene/scene_projection.h"

#include "scene/burst_program.h"

#include <GL/gl.h>
#include <GL/glu.h>

ViewportRect sceneViewport(int width, int height) {
    // Wider than 4:3 (width * 3 > height * 4): full height, bars left and right.
    if (long(width) * 3 > long(height) * 4) {
        const int sceneWidth = int(long(height) * 4 / 3);
        return {(width - sceneWidth) / 2, 0, sceneWidth, height};
    }
    const int sceneHeight = int(long(width) * 3 / 4);
    return {0, (height - sceneHeight) / 2, width, sceneHeight};
}

namespace {

constexpr int plainLines = 480;  // the scene's own height, at which its lines are 1 pixel wide

bool linesWiden(int pictureHeight) { return pictureHeight > plainLines; }

}  // namespace

float sceneLineWidth(int pictureHeight) {
    return linesWiden(pictureHeight) ? float(pictureHeight) / float(plainLines) : 1.0f;
}

void projectScene(ViewportRect scene) {
    if (scene.height == 0) scene.height = 1;
    glViewport(scene.x, scene.y, scene.width, scene.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, double(scene.width) / double(scene.height), double(0.1f), 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLineWidth(sceneLineWidth(scene.height));
    if (linesWiden(scene.height)) glEnable(GL_LINE_SMOOTH);
    else glDisable(GL_LINE_SMOOTH);
    // Up to the scene's own height every frame stays what it always was, two burst passes.
    useBurstProgram(linesWiden(scene.height));
}
