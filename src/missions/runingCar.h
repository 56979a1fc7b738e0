#pragma once

#include "platform/core/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

// A parked car that pulls out into the road when the bus comes by, with a word to the driver.
class runingCar : public engine::Component {
  public:
    engine::Ref<engine::Animator> ThisAnimation;

    void on_trigger_enter(engine::Collider& other) override;
};
