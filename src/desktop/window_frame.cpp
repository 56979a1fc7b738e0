#include "desktop/window_frame.h"

#include <algorithm>
#include <cmath>

namespace desktop {

engine::Rect scene_frame(int width, int height, bool portrait) {
    const float w = static_cast<float>(std::max(1, width));
    const float h = static_cast<float>(std::max(1, height));
    if (!portrait) return {0, 0, w, h};
    // Whole pixels, so the scene's screen has an integer size and sits on the pixel grid.
    float fw = std::min(w, std::round(h * 720.0f / 1280.0f));
    float fh = std::min(h, std::round(fw * 1280.0f / 720.0f));
    return {std::floor((w - fw) / 2), std::floor((h - fh) / 2), fw, fh};
}

}  // namespace desktop
