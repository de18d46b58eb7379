// Where the 4:3 scene goes in a frame of any size: the largest 4:3 rectangle, centred, with
// black bars on the two other sides. The full-screen window and the recorder share this rule.
#pragma once

struct ViewportRect {
    int x, y, width, height;  // pixels, from the frame's bottom-left corner as glViewport takes them
};

// width and height must be positive.
ViewportRect sceneViewport(int width, int height);
