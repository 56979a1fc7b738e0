#include "missions/TowBusActiv.h"

#include "platform/core/engine.h"

void TowBusActiv::start() {
    int truck = engine().prefs().get_int("Truck");
    if (truck >= 0 && static_cast<std::size_t>(truck) < towBus.size())
        set_active(towBus[static_cast<std::size_t>(truck)], true);
}
