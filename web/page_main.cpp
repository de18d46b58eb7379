// The intro in a page: the program's entry in the web build. A page has no command line, no
// recorder and no signals; its window is the canvas, at the canvas's own size in pixels, so
// that the window's rules for that size (the line width, multisampling) hold from the first
// frame.
#include "app/main_loop.h"
#include "platform/process/resources.h"
#include "platform/canvas_size_web.h"

int main() {
    platform::useResourceTable(&platform::introResources);
    const platform::PixelSize canvas = platform::canvasPixelSize();
    IntroSettings settings;
    settings.width = canvas.width;
    settings.height = canvas.height;
    return runIntro(settings);
}
