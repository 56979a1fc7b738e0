#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

// Keeps its object where another one is (a marker over a moving target).
class cubeposition : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> pos;

  protected:
    void update() override;
};
