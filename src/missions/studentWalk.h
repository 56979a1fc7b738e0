#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/walker/nav_agent.h"

// A pupil who walks off to a point by itself on the navigation agent.
class studentWalk : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> endPOint;
    engine::Ref<engine::NavAgent> agent;

  protected:
    void start() override;
};
