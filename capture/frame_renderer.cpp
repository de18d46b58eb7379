// Rendering and reading back, frame by frame, on the offscreen context.
#include "capture/frame_renderer.h"

#include "scene/intro_layers.h"
#include "scene/scene_projection.h"
#include "scene/scene_setup.h"

#include <GL/gl.h>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

std::string FrameRenderer::open(int width, int height) {
    if (!context_.open(width, height)) return "no offscreen GL context: " + context_.error();
    width_ = width;
    height_ = height;
    // The scene's projection for its 4:3 rectangle, placed in the frame; the clear at the start
    // of every frame covers the whole frame, so the bars stay black.
    projectScene(sceneViewport(width, height));
    setUpScene();
    return {};
}

void FrameRenderer::render(std::uint32_t time, float level) {
    drawIntroFrame(time);
    darkenFrame(level);
}

std::string FrameRenderer::makeCurrent() {
    return context_.makeCurrent() ? std::string() : "no offscreen GL context on this thread: " + context_.error();
}

void FrameRenderer::readBack(std::uint8_t* bgra) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // BGRA is Mesa's own layout of the frame, so this is a plain copy.
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
}
