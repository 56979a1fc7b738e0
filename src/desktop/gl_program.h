#pragma once

#include <cstddef>
#include <string>

#include "desktop/gl_api.h"

namespace desktop {

// Compiles and links one vertex + fragment shader pair. On failure `error` says which stage
// failed (prefixed by `what`, e.g. "3D shader") with the driver's log, and nothing is left behind.
bool link_program(const char* vertex, const char* fragment, const std::string& what,
                  GLuint& program, std::string& error);

// OpenGL takes buffer offsets as pointers.
inline void* byte_offset(std::size_t offset) {
    return reinterpret_cast<void*>(offset);
}

// Vertex attribute `index` of the bound vertex array: `size` floats lying `offset` bytes into
// each vertex of `stride` bytes.
inline void float_attribute(GLuint index, GLint size, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, byte_offset(offset));
}

}  // namespace desktop
