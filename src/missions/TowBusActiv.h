#pragma once

#include "missions/errand_objects.h"
#include "platform/core/component.h"

// Shows the tow attachment that fits the bus in play (the stored "Truck"), one per bus in garage
// order.
class TowBusActiv : public engine::Component {
  public:
    ObjectList towBus;

  protected:
    void start() override;
};
