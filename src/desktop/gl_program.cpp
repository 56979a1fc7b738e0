/*
 * Builds an OpenGL program from a vertex and a fragment shader source. Each source is first
 * adapted to the GL in use, then compiled, and the pair is linked; the first step that fails fills
 * `error` and ends the work with false.
 */
#include "desktop/gl_program.h"

#include <string_view>

#include "world_draw/shader_preamble.h"

namespace desktop {

namespace {
// The 2D pass's shaders are written in GLSL 3.30 with their version line. WebGL 2 compiles the
// same bodies as GLSL ES 3.00 under the ES preamble of the world's shaders.
std::string for_this_gl(const char* source) {
#ifdef __EMSCRIPTEN__
    constexpr std::string_view desktop_version = "#version 330 core\n";
    std::string_view text(source);
    // A version directive must come first in a shader, so the desktop line is replaced, not
    // preceded, by the ES preamble. Other sources pass unchanged.
    if (text.starts_with(desktop_version))
        return world_draw::shader_preamble(world_draw::GlFlavour::Gles30) +
               std::string(text.substr(desktop_version.size()));
#endif
    return source;
}

bool compile(GLenum kind, const char* source, const std::string& what, GLuint& shader,
             std::string& error) {
    shader = glCreateShader(kind);
    const std::string text = for_this_gl(source);
    const char* chars = text.c_str();
    glShaderSource(shader, 1, &chars, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = what + " does not compile: " + log;
    return false;
}
}  // namespace

bool link_program(const char* vertex, const char* fragment, const std::string& what,
                  GLuint& program, std::string& error) {
    GLuint vs = 0, fs = 0;
    if (!compile(GL_VERTEX_SHADER, vertex, what, vs, error) ||
        !compile(GL_FRAGMENT_SHADER, fragment, what, fs, error)) {
        // If the vertex shader failed, the fragment one was never created and `fs` is still 0,
        // which glDeleteShader ignores.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them once the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) error = what + " program does not link";
    return linked != 0;
}

}  // namespace desktop
