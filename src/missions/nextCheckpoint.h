#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"

// A checkpoint of a route: the bus's contact rules read which marker comes next and what to tell
// the driver, and hide this one's marker once it is reached.
class nextCheckpoint : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> nextWaypoint;
    bool showNotification = false;
    std::string notification;
    engine::Ref<engine::MeshRenderer> cubeRenderer;

    void ChangeColor();
};
