#include "shell/setscreensize.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/camera.h"

void setscreensize::update() {
    engine::Camera* cam = engine::main_camera(scene());
    if (!cam || !rink) return;
    const engine::Screen& s = engine().screen();
    if (s.width <= 0) return;
    // The visible width equals the rink's width. On a screen wider than the rink's shape that
    // would cut the rink's top and bottom, so there the rink's height fills the screen instead:
    // the whole rink is always in view, at the scale the interface canvas is drawn at.
    const engine::Rect area = rink->world_bounds();
    const float width_fit =
        area.w * static_cast<float>(s.height) / static_cast<float>(s.width) * 0.5f;
    cam->orthographic_size = std::max(width_fit, area.h * 0.5f);
}
