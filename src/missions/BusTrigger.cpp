// The bus's stop state: its start step and what freezing and releasing the bus mean.
#include "missions/BusTrigger.h"

#include "platform/physics/rigid_body.h"

engine::Ref<engine::Vehicle> BusTrigger::bus;

void BusTrigger::start() {
    stopDone = false;
    animator = object().get_in_children<engine::Animator>();
    bus = busController;
}

engine::RigidBody* BusTrigger::body() const {
    if (auto* b = object().get<engine::RigidBody>()) return b;
    return busController ? busController->object().get<engine::RigidBody>() : nullptr;
}

void BusTrigger::freeze() {
    if (auto* b = body()) b->set_kinematic(true);
}

void BusTrigger::release() {
    if (auto* b = body()) b->set_kinematic(false);
}

bool BusTrigger::frozen() const {
    auto* b = body();
    return b && b->is_kinematic();
}
