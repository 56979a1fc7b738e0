// A boarding child: the path of the selected bus, walked while the boarding door is open.
#include "missions/passengerMove.h"

#include "missions/GameManager.h"
#include "missions/walker_step.h"
#include "platform/engine.h"
#include "shell/pref_keys.h"

void passengerMove::start() {
    const int truck = engine().prefs().get_int(keys::Truck);
    tempwaypoint = nullptr;
    if (truck >= 0 && static_cast<std::size_t>(truck) < waypointContainer.size())
        tempwaypoint = waypointContainer[static_cast<std::size_t>(truck)];
    read_points();
    gameStart = false;
    w = 0;
    animator = object().get_in_children<engine::Animator>();
}

void passengerMove::read_points() {
    if (!tempwaypoint) return;
    const auto& children = tempwaypoint->children();
    points.resize(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) points[i] = children[i]->position();
}

void passengerMove::GameOn() {
    gameStart = true;
    if (animator) animator->set_bool("walk", true);
}

void passengerMove::update() {
    // The path may ride on something that moves (the bus's door), so it is read every frame.
    read_points();
    if (!gameManager || !gameManager->opened) return;
    const int last = missions::last_point(points);
    if (last < 0) return;
    if (w > last) w = last;
    if (animator) animator->set_bool("walk", true);
    if (length(object().position() - points[static_cast<std::size_t>(w)]) < kArrival) {
        if (w < last) {
            ++w;
        } else {
            gameStart = false;
            if (animator) animator->set_bool("walk", false);
            if (lastone) gameManager->CloseDoorPanel();
            object().set_active(false);
            return;
        }
    }
    missions::walk_toward(object(), points[static_cast<std::size_t>(w)],
                          speed * static_cast<float>(engine().clock().delta_time));
}
