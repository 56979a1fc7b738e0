#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"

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
