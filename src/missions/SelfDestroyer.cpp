/*
 * Schedules its object's removal at start, so it needs no update.
 */
#include "missions/SelfDestroyer.h"

#include "platform/core/scene.h"

void SelfDestroyer::start() {
    scene().destroy(object(), kLifetime);
}
