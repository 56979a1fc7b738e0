#pragma once

#include <string>
#include <vector>

#include "missions/MyLevels.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

// The game's world and levels as built from the level files (README.md beside this file): what
// scene 2's builder calls.
namespace content::levels {

// The roots the mission controller switches, named after its fields.
struct World {
    engine::Ref<engine::SceneObject> CityEnvironment, ParkingEnvironment, FreeModeProps,
        WaypointsForRam;
    // The city's street lamps (a child of CityEnvironment): on at dusk and at night.
    engine::Ref<engine::SceneObject> StreetLights;
};

// Builds the city, the parking ground, the traffic network and free mode's props, in that
// order, each its own root; the parking ground and the props start inactive. Their fields that
// name the scene's own objects ("/MainCamera") are set by load_missions, once those exist.
World load_world(engine::Scene& scene);

struct Missions {
    std::vector<MyLevels> myLevels;   // career records, by level index, each Level inactive
    std::vector<MyLevels> PmyLevels;  // parking records, by level index
    std::vector<engine::Ref<engine::SceneObject>> differentpos;  // free drive's spawn points
};

// Builds every career and parking level under its own root (inactive, with its objectives for
// the autoplayer on the root) and fills the records. Call after load_world and after the scene's
// own objects that levels name with "/Name" exist: the mission controller "GameManager", the
// cameras "MainCamera" and "TPSCamera", the walking "Driver", the panels "TPS_Canvas".
Missions load_missions(engine::Scene& scene);

// Faults of the game's level data, one line each (what `zephyran --check-levels` prints): the
// files' own checks, what the set of levels fails to use, and, with every level built into a
// scratch scene, what the bus's rules would miss on a tagged trigger and any path that found no
// object.
std::vector<std::string> check_game_levels();

}  // namespace content::levels
