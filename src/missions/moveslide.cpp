/*
 * Enables the prop's animator when the bus body enters; nothing here switches it off again.
 */
#include "missions/moveslide.h"

#include "missions/bus_arrival.h"

void moveslide::on_trigger_enter(engine::Collider& other) {
    if (!is_bus_body(other)) return;
    if (ThisAnimation) ThisAnimation->set_enabled(true);
}
