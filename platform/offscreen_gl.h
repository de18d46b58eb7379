// A GL context without a display or window system, for rendering frames to read back: the
// recorder, the frame tool, the benchmarks and the GL tests share it.
#pragma once

#include <string>

namespace platform {

// An RGBA 8-8-8-8 double-buffered context with a 16-bit depth buffer whose frame is
// width x height pixels, current on the calling thread from open() to close(). Frames are
// drawn into the back buffer and read back from it (glReadPixels reads GL_BACK by default).
// One per process.
class OffscreenGl {
public:
    OffscreenGl() = default;
    ~OffscreenGl() { close(); }
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // false with error() saying why; whatever was made is released again.
    bool open(int width, int height);
    void close();
    // Presents the back buffer; only the benchmarks need it, to pay for a swap as the window does.
    void swapBuffers();
    const std::string& error() const { return error_; }

private:
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool videoStarted_ = false;
    std::string error_;
};

}  // namespace platform
