#pragma once

#include <array>

#include "platform/core/component.h"
#include "platform/core/picture.h"

namespace engine {

// A picture drawn in the world at 100 pixels per world unit, scaled and turned with its object.
class SpriteRenderer : public Component {
  public:
    using registered_as = SpriteRenderer;  // scene.registry<SpriteRenderer>(): what is drawn
    Picture picture;
    Color color{};
    int sorting_order = 0;
    bool visible = true;  // the renderer's own switch (the component stays alive)
    // Drawn this far (world units) from where the object stands, as a shake moves it; bounds,
    // picking and physics keep to the object's own place.
    Vec3 nudge{};

    // The four world corners of the drawn picture (top-left, top-right, bottom-right, bottom-left
    // of the artwork).
    // `inset`: picture pixels taken off every side (where an outline ends).
    std::array<Vec3, 4> world_corners(float inset = 0) const;
    // Axis-aligned world bounds of the drawn picture (x, y plane): min corner and size.
    Rect world_bounds() const;
};

}  // namespace engine
