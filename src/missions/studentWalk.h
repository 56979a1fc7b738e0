#pragma once

#include "platform/component.h"
#include "platform/nav_agent.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

// A pupil who walks off to a point by itself on the navigation agent.
class studentWalk : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> endPOint;
    engine::Ref<engine::NavAgent> agent;

  protected:
    void start() override;
};
