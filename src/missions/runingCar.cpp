/*
 * When a bus body enters, shows the waiting notice and enables the animator, which starts its
 * default clip if set.
 */
#include "missions/runingCar.h"

#include "missions/GameManager.h"
#include "missions/bus_arrival.h"
#include "missions/notices.h"

void runingCar::on_trigger_enter(engine::Collider& other) {
    if (!is_bus_body(other)) return;
    if (GameManager::Instance) GameManager::Instance->ShowNotificationPanel(notices::kStopAndWait);
    if (ThisAnimation) ThisAnimation->set_enabled(true);
}
