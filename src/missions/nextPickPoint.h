#pragma once

#include "platform/component.h"
#include "platform/mesh_renderer.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

// A pick stop of a route: the marker that comes after it, and the pupils who wait there.
class nextPickPoint : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> nextPoint;
    engine::Ref<engine::MeshRenderer> cubeRenderer;
    engine::Ref<engine::SceneObject> stundents;  // may be empty

    // Turns the marker green. Kept for scenes that want a reached stop to show so.
    void ChangeColor();

  protected:
    void start() override;
};
