#pragma once

#include "platform/core/math.h"
#include "platform/ui/ui.h"

namespace desktop {

// Where a rendered text of `width` x `height` pixels is drawn inside its screen box: aligned
// across as asked, centred up and down (a text taller than its box runs out above and below).
// `fit`: a text wider than the box is drawn smaller to the box's width.
engine::Rect place_text(engine::Rect box, float width, float height, engine::TextAlign align,
                        bool fit);

}  // namespace desktop
