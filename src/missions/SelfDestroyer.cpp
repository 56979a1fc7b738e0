/*
 * Schedules its own object's removal once, when it starts.
 */
#include "missions/SelfDestroyer.h"

#include "platform/scene.h"

void SelfDestroyer::start() {
    scene().destroy(object(), kLifetime);
}
