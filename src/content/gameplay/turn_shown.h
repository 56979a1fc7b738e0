#pragma once

#include "platform/core/component.h"

namespace content::gameplay {

// What the direction arrow tells the driver of the coming junction, on the arrow's object: the
// side of its turn while the arrow's words name it (-1 left, 1 right), else 0 (straight on, a
// U-turn, the last leg, nothing shown). The arrow writes it; the bus's indicators follow it.
class TurnShown : public engine::Component {
  public:
    int side = 0;
};

}  // namespace content::gameplay
