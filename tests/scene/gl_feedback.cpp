/*
 * Runs a draw in GL feedback mode and splits the floats GL returns into primitives. The draw
 * finishes before any parsing starts, and a current GL context is needed throughout.
 */
#include "tests/scene/gl_feedback.h"

#include <gtest/gtest.h>

namespace scenetest {

std::vector<FeedbackPrimitive> recordFeedback(GLenum type, const std::function<void()>& draw) {
    std::vector<GLfloat> buffer(1 << 16);
    // The buffer has to be named before the switch: GL refuses feedback mode without one.
    glFeedbackBuffer(GLsizei(buffer.size()), type, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint count = glRenderMode(GL_RENDER);
    EXPECT_GE(count, 0) << "feedback buffer overflowed";

    const bool withColourAndTexture = type == GL_3D_COLOR_TEXTURE;
    std::vector<FeedbackPrimitive> primitives;
    GLint at = 0;
    // Reads past count yield 0, so a cut-off record ends in zeros. An overflow gives count -1, and
    // the list stays empty.
    auto take = [&] { return at < count ? buffer[at++] : 0.0f; };
    auto takeVertex = [&] {
        FeedbackVertex vertex{};
        vertex.x = take();
        vertex.y = take();
        vertex.z = take();
        if (withColourAndTexture) {
            for (float& c : vertex.colour) c = take();
            for (float& t : vertex.texture) t = take();
        }
        return vertex;
    };
    while (at < count) {
        const GLenum token = GLenum(take());
        FeedbackPrimitive primitive{token, {}};
        int vertices = 0;
        switch (token) {
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN: vertices = 1; break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN: vertices = 2; break;
        // The vertex count comes first: a GL_3D triangle takes 2 + 3 x 3 = 11 floats.
        case GL_POLYGON_TOKEN: vertices = int(take()); break;
        case GL_PASS_THROUGH_TOKEN: take(); break;
        // An unknown token's length is unknown too, so parsing cannot go on.
        default: ADD_FAILURE() << "unknown feedback token " << token; return primitives;
        }
        for (int i = 0; i < vertices; ++i) primitive.vertices.push_back(takeVertex());
        primitives.push_back(primitive);
    }
    return primitives;
}

}  // namespace scenetest
