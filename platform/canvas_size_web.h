// The page's canvas is the web build's window: it draws at the size the page gives it, in the
// display's own pixels, so that it is as sharp as the screen.
#pragma once

namespace platform {

struct PixelSize {
    int width, height;  // pixels
};

// The canvas's size on the page (CSS pixels) times the display's density (devicePixelRatio),
// scaled down, if it must be, to fit 3840 x 2160. At least 1 x 1.
PixelSize canvasPixelSize();

// When that size is no longer the window's (the browser window resized, full screen, a zoom),
// the window takes it: the canvas draws at it from the next frame on, and the window's size
// message tells the scene.
void followCanvasSize();

}  // namespace platform
