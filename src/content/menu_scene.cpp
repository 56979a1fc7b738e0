#include "content/common.h"
#include "content/scenes.h"

namespace content {

// Scene 1, the main menu. Until its screens exist it holds the camera and the fade overlay,
// so the hand-over from the start-up scene works.
void build_menu_scene(engine::Scene& s) {
    main_camera(s);
    fade_overlay(s);
}

}  // namespace content
