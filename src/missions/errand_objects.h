#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

// The errands switch lists of scene objects on and off; a list may hold empty entries (an object
// the scene left out, or one destroyed since), which are passed over.
using ObjectList = std::vector<engine::Ref<engine::SceneObject>>;

inline void set_all_active(const ObjectList& objects, bool active) {
    for (const auto& o : objects)
        if (o) o->set_active(active);
}

inline void set_active(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->set_active(active);
}

// Puts `object` at the position and rotation of `place` (a marker the scene sets).
inline void move_to(engine::SceneObject& object, const engine::Ref<engine::SceneObject>& place) {
    if (!place) return;
    object.set_position(place->position());
    object.set_rotation(place->rotation());
}
