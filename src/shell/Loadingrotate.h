#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

// Loading spinner: turns its icon about z at `speed` degrees per second.
class Loadingrotate : public engine::Component {
  public:
    engine::Vec3 rotationEuler{};
    float speed = 30;

  protected:
    void update() override;
};
