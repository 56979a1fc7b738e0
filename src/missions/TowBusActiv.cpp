#include "missions/TowBusActiv.h"

#include "platform/core/engine.h"
#include "shell/stored_values.h"

void TowBusActiv::start() {
    const int truck = stored_values::bus(engine().prefs());
    if (truck >= 0 && static_cast<std::size_t>(truck) < towBus.size())
        set_active(towBus[static_cast<std::size_t>(truck)], true);
}
