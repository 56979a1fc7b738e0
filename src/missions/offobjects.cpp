/*
 * When the bus body enters, switches the listed objects off, passing over empty entries, and
 * enables the door's animator.
 */
#include "missions/offobjects.h"

#include "missions/bus_arrival.h"

void offobjects::on_trigger_enter(engine::Collider& other) {
    if (!is_bus_body(other)) return;
    for (auto& o : offtheseobjects)
        if (o) o->set_active(false);
    if (dooranimtion) dooranimtion->set_enabled(true);
}
