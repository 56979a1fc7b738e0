#include "world_draw/shader_preamble.h"

namespace world_draw {

std::string shader_preamble(GlFlavour flavour) {
    switch (flavour) {
        case GlFlavour::Gles30:
            // ES has no default precision for floats in fragment shaders, nor for shadow
            // samplers; high everywhere, as the desktop computes.
            return "#version 300 es\n"
                   "precision highp float;\n"
                   "precision highp int;\n"
                   "precision highp sampler2D;\n"
                   "precision highp sampler2DShadow;\n";
        case GlFlavour::Desktop33:
            break;
    }
    return "#version 330 core\n";
}

std::string shader_source(GlFlavour flavour, std::string_view defines, std::string_view body) {
    std::string text = shader_preamble(flavour);
    text += defines;
    text += body;
    return text;
}

}  // namespace world_draw
