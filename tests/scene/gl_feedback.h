// Records what a draw sends down the pipeline, in GL feedback mode, as primitives in window
// coordinates.
#pragma once

#include <GL/gl.h>

#include <functional>
#include <vector>

namespace scenetest {

struct FeedbackVertex {
    float x, y, z;     // window coordinates; z in the depth range 0 to 1
    float colour[4];   // with GL_3D_COLOR_TEXTURE only
    float texture[4];  // s, t, r, q; with GL_3D_COLOR_TEXTURE only
};

struct FeedbackPrimitive {
    GLenum token;  // GL_LINE_TOKEN, GL_LINE_RESET_TOKEN (a strip's first segment), GL_POLYGON_TOKEN...
    std::vector<FeedbackVertex> vertices;
};

// type is GL_3D or GL_3D_COLOR_TEXTURE.
std::vector<FeedbackPrimitive> recordFeedback(GLenum type, const std::function<void()>& draw);

}  // namespace scenetest
