#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "missions/bus_tags.h"

namespace engine {
class SceneObject;
}

// What a level must give the things the bus drives into, checked when the level is loaded so a
// fault is named there and not met in the middle of a drive.
//
// A tagged trigger's reaction (BusTrigger_rules.cpp) may need the trigger's first child (the
// stop camera's pose, the ride's carrier, the parking view), its route marker components or its
// coin and effect props. These functions say what is missing, naming the object by its path.

// For one object: the first thing its tag's reaction needs and it lacks; empty when it is sound
// (or its tag is not one the bus reacts to).
std::optional<std::string> missing_contact_reference(const engine::SceneObject& object);

// Every such fault among `root` and all objects below it, active or not, in hierarchy order.
std::vector<std::string> missing_contact_references(const engine::SceneObject& root);

// For a bus: what its contact rules need of the bus itself (its stop state, and the trolleys
// that towing shows).
std::optional<std::string> missing_bus_reference(const engine::SceneObject& bus);

// How the reaction to a tag ends (bus_tags.h).
FreezeEnd freeze_end(std::string_view tag);

// The tags the bus's trigger rules react to, and those of its knocks (bus_tags.h).
const std::vector<std::string_view>& trigger_rule_tags();
const std::vector<std::string_view>& collision_rule_tags();
