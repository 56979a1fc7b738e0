#pragma once

#include "platform/core/component.h"
#include "platform/core/scene.h"

// A coin on the road (or a balloon): the bus's contact rules collect it through ThrowCoin.
class AirBalloonMove : public engine::Component {
  public:
    engine::Template coinCollected;

    // The collected sparkle where the coin was; the coin itself goes 0.1 s later.
    void ThrowCoin();
};
