#include "missions/carsCollider.h"

#include <string_view>

#include "missions/BusTrigger.h"
#include "missions/GameManager.h"
#include "missions/bus_tags.h"
#include "missions/knocked_object.h"
#include "missions/notices.h"
#include "platform/core/engine.h"
#include "platform/physics/colliders.h"

void carsCollider::start() {
    busController = object().get<engine::Vehicle>();
}

namespace {
// A bus's knock rules answer the knock themselves when this vehicle is that bus, or when it knocks
// a bus whose rules know this vehicle's tag (a traffic car "AI" meeting the bus "Player"). One
// knock is one reaction: the pad vibrates once and the bus's words stay.
bool a_bus_answers(const engine::SceneObject& self, const engine::SceneObject& other) {
    const auto answers = [](const engine::SceneObject& o) {
        const auto* rules = o.get<BusTrigger>();
        return rules && rules->enabled() && o.active_in_hierarchy();
    };
    return answers(self) || (answers(other) && BusTrigger::answers_knock(self.tag));
}
}  // namespace

void carsCollider::on_collision_enter(const engine::Collision& collision) {
    GameManager* gm = gameManager.get();
    if (!gm || !collision.collider) return;
    const engine::SceneObject& other = knocked_object(collision);
    if (a_bus_answers(object(), other)) return;
    const std::optional<BusTag> tag = bus_tag_meaning(other.tag);
    auto vibrate = [this] { engine().device().vibrate(); };

    if (tag == BusTag::Object) {
        gm->ShowNotificationPanel(notices::kCarPole, NoticeAbout::Pole);
        gm->GameHitOver();
    } else if (tag == BusTag::Mailbox) {
        gm->GameHitOver();
        gm->ShowNotificationPanel(notices::kCarMailbox, NoticeAbout::Mailbox);
    } else if (tag == BusTag::Building) {
        gm->GameHitOver();
        gm->ShowNotificationPanel(notices::kCarBuilding, NoticeAbout::Building);
    } else if (tag == BusTag::Wall) {
        gm->GameHitOver();
        gm->ShowNotificationPanel(notices::kCarWall, NoticeAbout::Wall);
    } else if (tag == BusTag::ParkingHurdle) {
        // A cone is a warning only from this vehicle: it costs no hit.
        vibrate();
        gm->ShowNotificationPanel(notices::kCarCones, NoticeAbout::Cones);
    } else if (tag == BusTag::Traffic || tag == BusTag::Player) {
        gm->GameHitOver();
        vibrate();
        gm->ShowNotificationPanel(notices::kOtherVehicle, NoticeAbout::Vehicle);
    }
}
