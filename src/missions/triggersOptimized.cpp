/*
 * Leaves the listed objects alone unless the low-device flag is set.
 */
#include "missions/triggersOptimized.h"

#include "shell/shell_state.h"

void triggersOptimized::start() {
    if (!shell_state::lowdevice) return;
    for (auto& o : offobjects)
        if (o) o->set_active(false);
}
