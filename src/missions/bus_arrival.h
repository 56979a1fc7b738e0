#pragma once

#include <string_view>

#include "platform/core/scene_object.h"
#include "platform/physics/colliders.h"

// Props and the car wash react to the bus's body alone, found by its object's name: other parts
// of the bus, and other vehicles tagged like it, must not set them off.
inline constexpr std::string_view kBusBodyName = "BusBody";

inline bool is_bus_body(const engine::Collider& other) {
    return other.object().name == kBusBodyName;
}
