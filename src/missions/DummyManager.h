#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

// Shows its object (a bus waiting in the scenery) 3 s after the scene starts.
class DummyManager : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> bus;

    static constexpr double kDelay = 3;

    void ShowBus();

  protected:
    void start() override;
};
