#pragma once

// The OpenGL the renderers are written against: OpenGL 3.3 core through libepoxy on the desktop,
// OpenGL ES 3.0 (WebGL 2) in the web page. The few desktop calls ES lacks are given here in
// terms of ES's own, so the renderers' code is the same for both.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

inline void glDrawBuffer(GLenum buffer) {
    glDrawBuffers(1, &buffer);
}
inline void glClearDepth(double depth) {
    glClearDepthf(static_cast<GLfloat>(depth));
}
// One draw per range: WebGL 2 has no multi-draw without an extension.
inline void glMultiDrawElements(GLenum mode, const GLsizei* counts, GLenum type,
                                const void* const* offsets, GLsizei ranges) {
    for (GLsizei i = 0; i < ranges; ++i) glDrawElements(mode, counts[i], type, offsets[i]);
}
#else
#include <epoxy/gl.h>
#endif
