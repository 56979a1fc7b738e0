/*
 * Reads the low-device flag once at start, so the flag must be set before then to have any effect.
 */
#include "missions/triggersOptimized.h"

#include "shell/preload.h"

void triggersOptimized::start() {
    if (!preload::lowdevice) return;
    for (auto& o : offobjects)
        if (o) o->set_active(false);
}
