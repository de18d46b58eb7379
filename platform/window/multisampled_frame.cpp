// The framebuffer object, through the GL 3.0 entry points SDL looks up for the current context.
#include "platform/window/multisampled_frame.h"

#include <SDL.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace platform {
namespace {

struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC renderbufferStorageMultisample;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;

    // The other functions call through these pointers without checking them. That holds because
    // create makes no GL object before this returns true, and release and resolve return early
    // while there is none.
    bool complete() const {
        return genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers &&
               deleteRenderbuffers && bindRenderbuffer && renderbufferStorageMultisample && framebufferRenderbuffer &&
               checkFramebufferStatus && blitFramebuffer;
    }
};

template <typename Call>
Call lookUp(const char* name) {
    return reinterpret_cast<Call>(SDL_GL_GetProcAddress(name));
}

// Looked up for the context current when a frame is made; one context at a time.
FramebufferCalls gl{};

void lookUpCalls() {
    gl.genFramebuffers = lookUp<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
    gl.deleteFramebuffers = lookUp<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
    gl.bindFramebuffer = lookUp<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    gl.genRenderbuffers = lookUp<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
    gl.deleteRenderbuffers = lookUp<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers");
    gl.bindRenderbuffer = lookUp<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
    gl.renderbufferStorageMultisample =
        lookUp<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC>("glRenderbufferStorageMultisample");
    gl.framebufferRenderbuffer = lookUp<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
    gl.checkFramebufferStatus = lookUp<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
    gl.blitFramebuffer = lookUp<PFNGLBLITFRAMEBUFFERPROC>("glBlitFramebuffer");
}

}  // namespace

// The old frame is released before the lookup, while gl still holds the pointers it was made with.
// After a false return all three object names are 0, so resolve and release do nothing.
bool MultisampledFrame::create(int width, int height, int samples) {
    release();
    lookUpCalls();
    if (!gl.complete()) return false;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Asking for 8 samples where the GL takes at most 4 gives 4. If the query fails, most stays 0
    // and the call ends here, before anything has been made.
    samples = std::min(samples, int(most));
    if (samples < 2) return false;
    // The formats of the context's own frame: RGBA 8-8-8-8, a 16-bit depth.
    gl.genRenderbuffers(1, &colour_);
    gl.bindRenderbuffer(GL_RENDERBUFFER, colour_);
    gl.renderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    gl.genRenderbuffers(1, &depth_);
    gl.bindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth takes the same sample count and size as colour: a framebuffer whose attachments differ
    // in samples is not complete.
    gl.renderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT16, width, height);
    gl.genFramebuffers(1, &framebuffer_);
    // GL_FRAMEBUFFER binds for both drawing and reading, and on success the binding is left in
    // place, so the caller's drawing lands here without another call.
    gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void MultisampledFrame::resolve() {
    if (!framebuffer_) return;
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and destination rectangles are equal because a multisampled blit may not scale. Only
    // colour is copied; the depth samples stay behind.
    gl.blitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The read binding stays on the context's own frame, since glReadPixels cannot read a
    // multisampled one. Only the draw binding returns to the samples.
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
}

void MultisampledFrame::release() {
    // A frame that was never made, or is already released, makes no GL call here, so its
    // destructor needs neither a context nor looked-up pointers.
    if (!framebuffer_ && !colour_ && !depth_) return;
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    // Each name is tested by itself. The framebuffer goes before its renderbuffers, so they are no
    // longer attached when they are deleted.
    if (framebuffer_) gl.deleteFramebuffers(1, &framebuffer_);
    if (colour_) gl.deleteRenderbuffers(1, &colour_);
    if (depth_) gl.deleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
}

}  // namespace platform
