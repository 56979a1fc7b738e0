#pragma once

#include "platform/core/scene_object.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"

// The object a knock was against: the other side's body when it has one (a bus or a traffic car
// is tagged on its body, whatever part of it touched), else the collider's own object.
inline const engine::SceneObject& knocked_object(const engine::Collision& c) {
    return c.rigid_body ? c.rigid_body->object() : c.object();
}
