/*
 * Fits a text's rectangle into a box, settling the size first because both offsets are worked out
 * from the shrunk size.
 */
#include "desktop/text_layout.h"

#include <cmath>

namespace desktop {

engine::Rect place_text(engine::Rect box, float width, float height, engine::TextAlign align,
                        bool fit) {
    float w = width, h = height;
    if (fit && w > box.w && w > 0) {
        // A 200 x 40 text in a box 100 wide becomes 100 x 20.
        h *= box.w / w;
        w = box.w;
    }
    const float x = align == engine::TextAlign::Left    ? box.x
                    : align == engine::TextAlign::Right ? box.x + box.w - w
                                                        : box.x + (box.w - w) / 2;
    const float y = box.y + (box.h - h) / 2;
    return {std::round(x), std::round(y), w, h};
}

}  // namespace desktop
