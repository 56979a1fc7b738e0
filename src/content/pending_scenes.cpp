#include "content/common.h"
#include "content/scenes.h"

// Scenes whose screens are still being built: each has its camera and fade overlay only, so a
// transition into them works and shows an empty screen rather than failing.
namespace content {

void build_menu_scene(engine::Scene& s) {
    main_camera(s);
    fade_overlay(s);
}

void build_gameplay_scene(engine::Scene& s) {
    main_camera(s);
    fade_overlay(s);
}

void build_puzzle_select_scene(engine::Scene& s) { main_camera(s); }

void build_puzzle_play_scene(engine::Scene& s) { main_camera(s); }

}  // namespace content
