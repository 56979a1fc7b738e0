#include "content/common.h"
#include "content/gameplay/stage.h"
#include "content/gameplay/world_rescue.h"
#include "content/scenes.h"
#include "missions/GameManager.h"
#include "missions/RedLightWatch.h"
#include "shell/fadeinout.h"
#include "shell/shell_state.h"

namespace content {

namespace {

// The cover's tip speaks of the mission the player chose: a parking course or a free drive has
// no stops and no children.
const char* cover_tip() {
    if (shell_state::Parking)
        return "Tip: go slowly and keep clear of the cones: every knock counts.";
    if (shell_state::career) return "Tip: stop gently at the stops, so the children can walk in.";
    return "Tip: the coins along the roads buy new buses.";
}

}  // namespace

// Scene 2, bus gameplay: the mission controller first (tag "GameManager"), then the world, the
// buses, the walking driver, the cameras, the HUD and the panels, each part setting the
// controller's fields; the controller starts the mission when the scene runs its first frame.
void build_gameplay_scene(engine::Scene& s) {
    auto& root = s.create("GameManager");
    root.tag = "GameManager";
    GameManager& gm = root.add<GameManager>();
    root.add<RedLightWatch>();
    gameplay::Stage st{s, gm};
    gameplay::build_environment(st);
    gameplay::build_world(st);
    gameplay::build_cameras(st);
    gameplay::build_buses(st);
    gameplay::build_walker(st);
    gameplay::build_hud(st);
    gameplay::build_panels(st);
    gameplay::build_first_run_guide(st);
    gameplay::connect_player_to_buses(st);
    auto& fade = fade_overlay(s, 1, cover_tip());
    gm.fadeinout = fade.get<fadeinout>();
    gameplay::build_missions(st);
    root.add<gameplay::WorldRescue>().gm = engine::Ref<GameManager>(&gm);
}

}  // namespace content
