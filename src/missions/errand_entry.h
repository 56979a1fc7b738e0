#pragma once

#include <string_view>

#include "platform/core/scene_object.h"
#include "platform/physics/colliders.h"

// The shop and the principal are walked into by the driver on foot, whose object is tagged so.
inline constexpr std::string_view kWalkingPlayerTag = "Character";

inline bool is_walking_player(const engine::Collider& other) {
    return other.object().tag == kWalkingPlayerTag;
}
