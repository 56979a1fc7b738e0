#include "missions/carsCollider.h"

#include <string_view>

#include "missions/GameManager.h"
#include "missions/knocked_object.h"
#include "missions/notices.h"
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
        gm->ShowNotificationPanel(notices::kCarPole, NoticeAbout::Pole);
        gm->GameHitOver();
    } else if (tag == "mailbox") {
        gm->GameHitOver();
        gm->ShowNotificationPanel(notices::kCarMailbox, NoticeAbout::Mailbox);
    } else if (tag == "Building") {
        gm->GameHitOver();
        gm->ShowNotificationPanel(notices::kCarBuilding, NoticeAbout::Building);
    } else if (tag == "wall") {
        gm->GameHitOver();
        gm->ShowNotificationPanel(notices::kCarWall, NoticeAbout::Wall);
    } else if (tag == "ParkingHurdle") {
        // A cone is a warning only from this vehicle: it costs no hit.
        vibrate();
        gm->ShowNotificationPanel(notices::kCarCones, NoticeAbout::Cones);
    } else if (tag == "AI" || tag == "Player") {
        gm->GameHitOver();
        vibrate();
        gm->ShowNotificationPanel(notices::kOtherVehicle, NoticeAbout::Vehicle);
    }
}
