#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

// Keeps its object where another one is (a marker over a moving target).
class cubeposition : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> pos;

  protected:
    void update() override;
};
