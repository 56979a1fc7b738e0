/*
 * When the bus body enters, shows the notice if there is a game manager, and enables the car's
 * animator whether or not there is one.
 */
#include "missions/runingCar.h"

#include "missions/GameManager.h"
#include "missions/bus_arrival.h"

void runingCar::on_trigger_enter(engine::Collider& other) {
    if (!is_bus_body(other)) return;
    if (GameManager::Instance) GameManager::Instance->ShowNotificationPanel("Stop here and Wait");
    if (ThisAnimation) ThisAnimation->set_enabled(true);
}
