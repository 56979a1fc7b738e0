#pragma once

#include "platform/core/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

// A prop (a gate, a slide) that starts its movement when the bus comes by.
class moveslide : public engine::Component {
  public:
    engine::Ref<engine::Animator> ThisAnimation;

    void on_trigger_enter(engine::Collider& other) override;
};
