#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

// Scenery that a small-memory device does without: switched off when the scene starts.
class triggersOptimized : public engine::Component {
  public:
    std::vector<engine::Ref<engine::SceneObject>> offobjects;

  protected:
    void start() override;
};
