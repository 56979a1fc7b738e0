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

std::vector<std::string_view> tags_of(BusContact contact) {
    std::vector<std::string_view> out;
    for (const BusTagMeaning& m : bus_tags())
        if (m.contact == contact) out.push_back(m.tag);
    return out;
}

// For example, path "Level/Stop" with tag "coin" gives: Level/Stop (tag "coin"): no
// AirBalloonMove.
std::string fault(const engine::SceneObject& o, const std::string& what) {
    return o.path() + " (tag \"" + o.tag + "\"): " + what;
}

// A solid collider does not count, and one trigger among several colliders is enough.
bool has_trigger_volume(const engine::SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* collider = dynamic_cast<const engine::Collider*>(c.get());
            collider && collider->is_trigger())
            return true;
    return false;
}

}  // namespace

const std::vector<std::string_view>& trigger_rule_tags() {
    static const std::vector<std::string_view> tags = tags_of(BusContact::Trigger);
    return tags;
}

const std::vector<std::string_view>& collision_rule_tags() {
    static const std::vector<std::string_view> tags = tags_of(BusContact::Knock);
    return tags;
}

std::optional<std::string> missing_contact_reference(const engine::SceneObject& o) {
    const BusTagMeaning* meaning = bus_tag(o.tag);
    if (!meaning || meaning->contact != BusContact::Trigger) return std::nullopt;

    // The bus hears the trigger of the object that carries the tag, not one on a child of it.
    if (!has_trigger_volume(o)) return fault(o, "no trigger volume of its own");

    const BusTagNeeds n = meaning->needs;
    if (needs(n, BusTagNeeds::FirstChild) && !o.child(0))
        return fault(o, "no first child " + std::string(meaning->first_child_for));
    if (needs(n, BusTagNeeds::CheckpointChain)) {
        auto* checkpoint = o.get<nextCheckpoint>();
        if (!checkpoint) return fault(o, "no nextCheckpoint");
        if (!checkpoint->nextWaypoint) return fault(o, "nextCheckpoint has no nextWaypoint");
    }
    if (needs(n, BusTagNeeds::Checkpoint) && !o.get<nextCheckpoint>())
        return fault(o, "no nextCheckpoint");
    if (needs(n, BusTagNeeds::PickChain)) {
        auto* pick = o.get<nextPickPoint>();
        if (!pick) return fault(o, "no nextPickPoint");
        if (!pick->nextPoint) return fault(o, "nextPickPoint has no nextPoint");
    }
    if (needs(n, BusTagNeeds::Balloon) && !o.get<AirBalloonMove>())
        return fault(o, "no AirBalloonMove");
    if (needs(n, BusTagNeeds::Effect) && !o.get<ExtraEffect>()) return fault(o, "no ExtraEffect");
    return std::nullopt;
}

// The object's own fault comes before those of its children, so a faulty root with two faulty
// children gives three entries, root first. Each object adds at most one.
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
    const BusTagMeaning* meaning = bus_tag(tag);
    return meaning ? meaning->freeze : FreezeEnd::NotFrozen;
}
