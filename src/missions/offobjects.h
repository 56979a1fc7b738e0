#pragma once

#include <vector>

#include "platform/animator.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

// Where the bus drives in (a depot, a garage): the scenery it no longer needs goes off and a
// door opens.
class offobjects : public engine::Component {
  public:
    std::vector<engine::Ref<engine::SceneObject>> offtheseobjects;
    engine::Ref<engine::Animator> dooranimtion;

    void on_trigger_enter(engine::Collider& other) override;
};
