// Where the 4:3 scene goes in a frame of any size and how it is projected there: the largest 4:3
// rectangle, centred, with black bars on the two other sides. The full-screen window and the
// recorder share this rule; a 4:3 frame is covered exactly.
#pragma once

struct ViewportRect {
    int x, y, width, height;  // pixels, from the frame's bottom-left corner as glViewport takes them
};

// width and height must be positive.
ViewportRect sceneViewport(int width, int height);

// Sets the viewport to scene and the scene's perspective for its shape: 45 degrees vertically,
// near 0.1, far 100; the model-view matrix is reset. A zero height counts as 1. Lines keep their
// look at every size: 1 pixel wide up to 480 lines; wider in proportion above, and smoothed
// there (GL_LINE_SMOOTH: a fragment's alpha is its coverage), so that their edges look as
// multisampled ones do; the burst's two copies are drawn there in one pass (burst_program.h).
// Up to 480 lines every frame is drawn exactly as the scene was made.
void projectScene(ViewportRect scene);

// The width of the scene's lines in a picture of that many lines, in pixels.
float sceneLineWidth(int pictureHeight);
