#pragma once

#include <epoxy/gl.h>

#include <string>

namespace desktop {

// Compiles and links one vertex + fragment shader pair. On failure `error` says which stage
// failed (prefixed by `what`, e.g. "3D shader") with the driver's log, and nothing is left behind.
bool link_program(const char* vertex, const char* fragment, const std::string& what,
                  GLuint& program, std::string& error);

}  // namespace desktop
