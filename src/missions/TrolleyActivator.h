#pragma once

#include "missions/errand_objects.h"
#include "platform/core/component.h"

// On each bus: the trolley (the towed broken bus) that fits it, one per bus in garage order,
// shown when the bus's contact rules attach a trailer.
class TrolleyActivator : public engine::Component {
  public:
    ObjectList Trolleys;

    void ActivateTrolley(int a);
};
