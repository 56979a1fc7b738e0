#include "content/common.h"
#include "content/scenes.h"

namespace content {

// Scene 2, bus gameplay. Until the missions exist it holds the camera and the fade overlay, so
// entering a mission shows an empty scene rather than failing.
void build_gameplay_scene(engine::Scene& s) {
    main_camera(s);
    fade_overlay(s, 1, "Tip: stop gently at the stops, so the children can walk in.");
}

}  // namespace content
