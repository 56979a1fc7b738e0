#pragma once

#include <vector>

#include "platform/core/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

// Where the bus drives in (a depot, a garage): the scenery it no longer needs goes off and a
// door opens.
class offobjects : public engine::Component {
  public:
    std::vector<engine::Ref<engine::SceneObject>> offtheseobjects;
    engine::Ref<engine::Animator> dooranimtion;

    void on_trigger_enter(engine::Collider& other) override;
};
