// A child getting off: the stop's four points, walked while the drop-off door is open.
#include "missions/DropPassenger.h"

#include <algorithm>

#include "missions/GameManager.h"
#include "missions/walker_step.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

void DropPassenger::start() {
    gameStart = false;
    if (auto* o = scene().find_with_tag("GameManager")) gameManager = o->get<GameManager>();
    w = 0;
    aboard_ = object().parent();
    read_points();
}

void DropPassenger::read_points() {
    points.clear();
    if (!waypointContainer) return;
    const auto& children = waypointContainer->children();
    points.resize(std::min<std::size_t>(children.size(), 4));
    for (std::size_t i = 0; i < points.size(); ++i) points[i] = children[i]->position();
}

void DropPassenger::on_enable() {
    // The bus has one list of children getting off: at a second drop stop the same children
    // get off again, along the path as it stands now.
    // Off at an earlier stop (or stopped on its way there): aboard again, from the door.
    const bool away = aboard_ && object().parent() != aboard_.get();
    if (!walkedOff && !away) return;
    walkedOff = false;
    w = 0;
    if (aboard_) object().set_parent(aboard_.get());
    read_points();
    if (!points.empty()) object().set_position(points[0]);  // at the door again
}

void DropPassenger::GameOn() {
    gameStart = true;
    if (animator) animator->set_bool("walk", true);
}

void DropPassenger::update() {
    if (!gameManager || !gameManager->dropopened) return;
    // Getting off: from here on the child walks the ground, not the bus (a driver may leave
    // before the last one is off).
    if (object().parent() && object().parent() == aboard_.get()) object().set_parent(nullptr);
    const float step = kSpeed * static_cast<float>(engine().clock().delta_time);
    if (!missions::walk_path(object(), points, w, kArrival, step, animator.get())) return;
    gameStart = false;
    walkedOff = true;
    if (lastone) gameManager->dropCloseDoorPanel();
    object().set_active(false);
}
