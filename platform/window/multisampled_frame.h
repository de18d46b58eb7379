// A multisampled frame to draw into, resolved into the context's own frame to be read back:
// Mesa's pbuffers report samples but read back only one of them, so the samples live in a
// framebuffer object of their own.
#pragma once

namespace platform {

class MultisampledFrame {
public:
    MultisampledFrame() = default;
    ~MultisampledFrame() { release(); }
    MultisampledFrame(const MultisampledFrame&) = delete;
    MultisampledFrame& operator=(const MultisampledFrame&) = delete;

    // On the current context: colour and depth of width x height with up to `samples` samples
    // (as many as the GL takes), bound for drawing. false, with nothing bound, where the GL has
    // no multisampled framebuffer objects.
    bool create(int width, int height, int samples);
    // Averages the samples of the frame drawn into the context's own frame, where glReadPixels
    // then reads; the next frame is drawn multisampled again.
    void resolve();
    void release();

private:
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace platform
