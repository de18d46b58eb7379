// The 4:3 letterbox rule in integers, so a 4:3 frame is covered exactly.
#include "app/scene_viewport.h"

ViewportRect sceneViewport(int width, int height) {
    // Wider than 4:3 (width * 3 > height * 4): full height, bars left and right.
    if (long(width) * 3 > long(height) * 4) {
        const int sceneWidth = int(long(height) * 4 / 3);
        return {(width - sceneWidth) / 2, 0, sceneWidth, height};
    }
    const int sceneHeight = int(long(width) * 3 / 4);
    return {0, (height - sceneHeight) / 2, width, sceneHeight};
}
