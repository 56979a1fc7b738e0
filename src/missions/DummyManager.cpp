/*
 * Start schedules a delayed call, which does nothing if no bus is set.
 */
#include "missions/DummyManager.h"

void DummyManager::start() {
    invoke(&DummyManager::ShowBus, kDelay);
}

void DummyManager::ShowBus() {
    if (bus) bus->set_active(true);
}
