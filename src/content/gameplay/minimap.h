#pragma once

#include "platform/core/ref.h"

class GameManager;

namespace engine {
class SceneObject;
}

namespace content {
class ObjectiveTracker;
}

namespace content::gameplay {

// The minimap in the HUD's top left corner, under the level's number and hits: the level's roads
// north up, the bus (or the driver on foot) as an arrow turned to its heading, the way to the place
// the objectives send the player, and that place's marker.
void build_minimap(engine::SceneObject& hud, GameManager& gm,
                   const engine::Ref<ObjectiveTracker>& tracker);

}  // namespace content::gameplay
