// A GL context without a display or window system, for rendering frames to read back: the
// recorder, the frame tool, the benchmarks and the GL tests share it. Several can exist at once,
// each drawing on a thread of its own.
#pragma once

#include <string>

namespace platform {

// An RGBA 8-8-8-8 context with a 16-bit depth buffer whose frame is width x height pixels,
// current on the thread that opened it until release(); after that, makeCurrent() makes it
// current on the thread that calls it (one thread at a time). Its surface is an EGL pbuffer,
// single buffered: glReadPixels reads the frame just drawn. Opened and closed on one thread, the
// main one.
class OffscreenGl {
public:
    OffscreenGl() = default;
    ~OffscreenGl() { close(); }
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // false with error() saying why; whatever was made is released again.
    bool open(int width, int height);
    void close();
    // Current on the calling thread; false with error() saying why.
    bool makeCurrent();
    // No longer current on the calling thread.
    void release();
    // A buffer swap as the window makes one; only the benchmarks need it, to pay for the same call.
    void swapBuffers();
    const std::string& error() const { return error_; }

private:
    bool create(int width, int height);

    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool videoStarted_ = false;
    std::string error_;
};

}  // namespace platform
