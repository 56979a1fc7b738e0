#include "missions/contact_references.h"

#include <algorithm>

#include "missions/AirBalloonMove.h"
#include "missions/BusTrigger.h"
#include "missions/ExtraEffect.h"
#include "missions/TrolleyActivator.h"
#include "missions/nextCheckpoint.h"
#include "missions/nextPickPoint.h"
#include "platform/core/scene_object.h"
#include "platform/physics/colliders.h"

namespace {

bool among(std::string_view tag, std::initializer_list<std::string_view> tags) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::string fault(const engine::SceneObject& o, const std::string& what) {
    return o.path() + " (tag \"" + o.tag + "\"): " + what;
}

bool has_trigger_volume(const engine::SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* collider = dynamic_cast<const engine::Collider*>(c.get());
            collider && collider->is_trigger())
            return true;
    return false;
}

}  // namespace

const std::vector<std::string_view>& trigger_rule_tags() {
    static const std::vector<std::string_view> tags = {
        "kinematic",   "opendoor", "camerachange",    "Checkpoints", "coin",
        "ParkingSpot", "ParkBus",  "ParkingSpotOnly", "Fire",        "dropPoint",
        "pickpoint",   "DinoPark", "Hurdle",          "fireon",      "mine",
        "earthquake",  "brokeBus", "FinishParking"};
    return tags;
}

const std::vector<std::string_view>& collision_rule_tags() {
    static const std::vector<std::string_view> tags = {
        "object", "restriction", "mailbox", "Building", "wall", "ParkingHurdle", "AI", "Player"};
    return tags;
}

std::optional<std::string> missing_contact_reference(const engine::SceneObject& o) {
    const std::string_view tag = o.tag;
    const auto& triggers = trigger_rule_tags();
    if (std::find(triggers.begin(), triggers.end(), tag) == triggers.end()) return std::nullopt;

    // The bus hears the trigger of the object that carries the tag, not one on a child of it.
    if (!has_trigger_volume(o)) return fault(o, "no trigger volume of its own");

    if (among(tag, {"kinematic", "ParkingSpot", "ParkBus", "ParkingSpotOnly", "Fire", "dropPoint",
                    "pickpoint", "DinoPark", "Hurdle", "FinishParking"}) &&
        !o.child(0)) {
        const char* what = tag == "kinematic"       ? "no first child to carry the bus"
                           : tag == "FinishParking" ? "no first child for its parking view"
                                                    : "no first child for its stop camera";
        return fault(o, what);
    }
    if (among(tag, {"ParkingSpotOnly", "Fire", "Hurdle"})) {
        auto* checkpoint = o.get<nextCheckpoint>();
        if (!checkpoint) return fault(o, "no nextCheckpoint");
        if (!checkpoint->nextWaypoint) return fault(o, "nextCheckpoint has no nextWaypoint");
    }
    if (tag == "Checkpoints" && !o.get<nextCheckpoint>()) return fault(o, "no nextCheckpoint");
    if (tag == "brokeBus") {
        auto* pick = o.get<nextPickPoint>();
        if (!pick) return fault(o, "no nextPickPoint");
        if (!pick->nextPoint) return fault(o, "nextPickPoint has no nextPoint");
    }
    if (tag == "coin" && !o.get<AirBalloonMove>()) return fault(o, "no AirBalloonMove");
    if (among(tag, {"fireon", "earthquake"}) && !o.get<ExtraEffect>())
        return fault(o, "no ExtraEffect");
    return std::nullopt;
}

std::vector<std::string> missing_contact_references(const engine::SceneObject& root) {
    std::vector<std::string> faults;
    if (auto f = missing_contact_reference(root)) faults.push_back(std::move(*f));
    for (const auto* child : root.children()) {
        auto below = missing_contact_references(*child);
        faults.insert(faults.end(), std::make_move_iterator(below.begin()),
                      std::make_move_iterator(below.end()));
    }
    return faults;
}

std::optional<std::string> missing_bus_reference(const engine::SceneObject& bus) {
    if (!bus.get<BusTrigger>()) return bus.path() + ": no BusTrigger";
    if (!bus.get<TrolleyActivator>()) return bus.path() + ": no TrolleyActivator for towing";
    return std::nullopt;
}

FreezeEnd freeze_end(std::string_view tag) {
    if (among(tag, {"kinematic", "pickpoint", "dropPoint", "Hurdle", "brokeBus"}))
        return FreezeEnd::Released;
    if (among(tag, {"ParkingSpotOnly", "Fire", "FinishParking", "mine"})) return FreezeEnd::Outcome;
    if (among(tag, {"ParkingSpot", "DinoPark"})) return FreezeEnd::DropOff;
    if (tag == "ParkBus") return FreezeEnd::NoOutcome;
    return FreezeEnd::NotFrozen;
}
