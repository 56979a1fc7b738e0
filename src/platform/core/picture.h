#pragma once

#include <string>

#include "platform/core/math.h"

namespace engine {

// A picture (sprite) as the game sees it: a name, a pixel size, a pivot and a flat colour that
// front-ends draw in place of artwork. World pictures are drawn at 100 pixels per world unit.
struct Picture {
    std::string name;
    int width_px = 100;
    int height_px = 100;
    Vec2 pivot{0.5f, 0.5f};  // (0, 1) is the top-left corner, (0.5, 0.5) the centre
    Color color{};
    std::string glyph;  // a short label drawn on the picture (an arrow, an icon letter)
    // A border of `outline_px` picture pixels drawn inside the picture's edge, so pictures that
    // touch never merge into one shape (none when 0).
    int outline_px = 0;
    Color outline{};

    bool empty() const { return name.empty(); }
};

}  // namespace engine
