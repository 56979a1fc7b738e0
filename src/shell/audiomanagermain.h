#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

// Menu music: the intro plays first, then the loop takes over after 6 s.
class audiomanagermain : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> start_object;  // the field the scene calls `start`
    engine::Ref<engine::SceneObject> loop;

    void loopOn();

  protected:
    void start() override;
};
