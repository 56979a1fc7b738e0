#pragma once

#include "platform/core/component.h"

// A fan (a windmill, a sign) that turns about its own vertical axis by `speed` degrees each
// frame: a slower device simply sees it turn slower.
class rotateFan : public engine::Component {
  public:
    float speed = 7;

  protected:
    void update() override;
};
