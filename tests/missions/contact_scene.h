#pragma once

// Small physics scenes for the props and errands: trigger volumes, and stand-ins that drive into
// them (a body with one box part, named like the bus's body or not).
#include <string>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"

namespace contact_scene {

using engine::SceneObject;
using engine::Vec3;

// A trigger volume of `size` at `at`.
inline SceneObject& trigger_box(engine::Scene& s, const std::string& name, const std::string& tag,
                                Vec3 at, Vec3 size = {4, 4, 4}, SceneObject* parent = nullptr) {
    auto& o = s.create(name, parent);
    o.tag = tag;
    o.set_position(at);
    auto& box = o.add<engine::BoxCollider>();
    box.set_size(size);
    box.set_trigger(true);
    return o;
}

// A kinematic body far from everything, with one solid box part named `part` tagged `tag`: the
// bus's body when `part` is "BusBody". Move it with set_position.
inline SceneObject& stand_in(engine::Scene& s, const std::string& name, const std::string& part,
                             const std::string& tag = "Player", Vec3 at = {0, 1, -100}) {
    auto& root = s.create(name);
    root.tag = tag;
    root.set_position(at);
    auto& body = root.add<engine::RigidBody>();
    body.set_kinematic(true);
    body.set_use_gravity(false);
    auto& shell = s.create(part, &root);
    shell.tag = tag;
    shell.add<engine::BoxCollider>().set_size({2, 2, 4});
    return root;
}

}  // namespace contact_scene
