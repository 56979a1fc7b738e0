// A boarding child: the path of the selected bus, walked while the boarding door is open.
#include "missions/passengerMove.h"

#include <algorithm>

#include "missions/GameManager.h"
#include "missions/walker_step.h"
#include "platform/core/engine.h"
#include "shell/pref_keys.h"
#include "shell/stored_values.h"

void passengerMove::start() {
    // The bus in play, as the mission's start reads it, so the child walks to its door.
    const int truck = stored_values::bus(engine().prefs());
    tempwaypoint = nullptr;
    points.clear();
    if (!waypointContainer.empty()) {
        const auto last = static_cast<int>(waypointContainer.size()) - 1;
        tempwaypoint = waypointContainer[static_cast<std::size_t>(std::clamp(truck, 0, last))];
    }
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
    const float step = speed * static_cast<float>(engine().clock().delta_time);
    if (!missions::walk_path(object(), points, w, kArrival, step, animator.get())) return;
    gameStart = false;
    if (lastone) gameManager->CloseDoorPanel();
    object().set_active(false);
}
