#pragma once

#include <string_view>

#include "platform/colliders.h"
#include "platform/scene_object.h"

// The shop and the principal are walked into by the driver on foot, whose object is tagged so.
inline constexpr std::string_view kWalkingPlayerTag = "Character";

inline bool is_walking_player(const engine::Collider& other) {
    return other.object().tag == kWalkingPlayerTag;
}
