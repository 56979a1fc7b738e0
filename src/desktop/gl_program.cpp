/*
 * Builds an OpenGL program from one vertex and one fragment source: each stage goes through
 * compile, then both are linked, and the program or a message comes back through the reference
 * parameters.
 */
#include "desktop/gl_program.h"

namespace desktop {

namespace {
// The shader name is stored before compiling, so the caller can delete it after a failure too.
bool compile(GLenum kind, const char* source, const std::string& what, GLuint& shader,
             std::string& error) {
    shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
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
        // When the vertex stage failed, fs is still 0, which glDeleteShader ignores.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Still attached, the shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) error = what + " program does not link";
    return linked != 0;
}

}  // namespace desktop
