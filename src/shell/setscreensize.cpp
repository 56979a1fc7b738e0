#include "shell/setscreensize.h"

#include "platform/camera.h"
#include "platform/engine.h"

void setscreensize::update() {
    engine::Camera* cam = scene().main_camera();
    if (!cam || !rink) return;
    const engine::Screen& s = engine().screen();
    if (s.width <= 0) return;
    cam->orthographic_size =
        rink->world_bounds().w * static_cast<float>(s.height) / static_cast<float>(s.width) * 0.5f;
}
