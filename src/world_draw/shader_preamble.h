#pragma once

#include <string>
#include <string_view>

namespace world_draw {

// The flavours of GL the world's shaders are compiled for. The sources (shaders/*.glsl, embedded
// as world_shaders.h) carry no #version line: the preamble of the flavour goes first, then the
// variant's defines, then the text.
enum class GlFlavour {
    Desktop33,  // OpenGL 3.3 core
    Gles30,     // OpenGL ES 3.0 / WebGL 2
};

// The #version line and, for ES, the default precisions the sources rely on.
std::string shader_preamble(GlFlavour flavour);

// A whole shader: the preamble, then `defines` (lines such as "#define LAMPS 1\n"), then `body`.
std::string shader_source(GlFlavour flavour, std::string_view defines, std::string_view body);

}  // namespace world_draw
