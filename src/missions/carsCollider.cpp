#include "missions/carsCollider.h"

#include <string_view>

#include "missions/GameManager.h"
#include "missions/knocked_object.h"
#include "platform/core/engine.h"
#include "platform/physics/colliders.h"

void carsCollider::start() {
    busController = object().get<engine::Vehicle>();
}

void carsCollider::on_collision_enter(const engine::Collision& collision) {
    GameManager* gm = gameManager.get();
    if (!gm || !collision.collider) return;
    const std::string_view tag = knocked_object(collision).tag;
    auto vibrate = [this] { engine().device().vibrate(); };

    if (tag == "object") {
        gm->ShowNotificationPanel("You hit with pole\nDrive Slowly");
        gm->GameHitOver();
    } else if (tag == "mailbox") {
        gm->GameHitOver();
        gm->ShowNotificationPanel("You hit with mailbox\nDrive Slowly");
    } else if (tag == "Building") {
        gm->GameHitOver();
        gm->ShowNotificationPanel("You hit with building\nDrive Slowly");
    } else if (tag == "wall") {
        gm->GameHitOver();
        gm->ShowNotificationPanel("You hit with concrete wall\nDrive Slowly");
    } else if (tag == "ParkingHurdle") {
        // A cone is a warning only from this vehicle: it costs no hit.
        vibrate();
        gm->ShowNotificationPanel("Drive Carfully");
    } else if (tag == "AI" || tag == "Player") {
        gm->GameHitOver();
        vibrate();
        gm->ShowNotificationPanel("You hit with vehicle\nDrive Slowly");
    }
}
