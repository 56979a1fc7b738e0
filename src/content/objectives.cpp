#include "content/objectives.h"

#include <algorithm>
#include <cmath>

#include "missions/GameManager.h"
#include "missions/contact_references.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"
#include "platform/walker/character.h"
#include "platform/walker/nav_graph.h"

namespace content {

namespace {

constexpr float kReach = 2.5f;      // metres from a plain place that count as there
constexpr float kHeldReach = 8.0f;  // a rule that holds the bus this near a goal was the goal's
constexpr float kOnFootReach = 1.5f;

bool is_place(const Objective& o) {
    return o.kind == Objective::Kind::Drive || o.kind == Objective::Kind::Walk;
}

}  // namespace

bool reached(engine::Vec3 at, const engine::SceneObject& goal, float reach, float margin) {
    auto* box = goal.get<engine::BoxCollider>();
    if (!box || !box->is_trigger() || !box->enabled())
        return engine::ground_distance(at, goal.position()) <= reach;
    const engine::Vec3 local = goal.rotation().inverse() * (at - box->world_center());
    const engine::Vec3 scale = goal.lossy_scale();
    const engine::Vec3 half{std::abs(box->size().x * scale.x) / 2 + margin,
                            std::abs(box->size().y * scale.y) / 2 + margin + 2,
                            std::abs(box->size().z * scale.z) / 2 + margin};
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y &&
           std::abs(local.z) <= half.z;
}

void ObjectiveTrack::reset(const LevelObjectives* objectives) {
    steps_ = objectives ? objectives->steps : std::vector<Objective>{};
    seen_.assign(steps_.size(), false);
    next_ = 0;
    wait_from_ = -1;
}

const Objective* ObjectiveTrack::current() const {
    return next_ < steps_.size() ? &steps_[next_] : nullptr;
}

const Objective* ObjectiveTrack::after_current() const {
    return next_ + 1 < steps_.size() ? &steps_[next_ + 1] : nullptr;
}

const Objective* ObjectiveTrack::heading_for() const {
    // A place whose target is gone is behind the player even before the next update says so.
    std::size_t at = next_;
    while (at < steps_.size() && is_place(steps_[at]) && !steps_[at].target) ++at;
    if (at < steps_.size() && is_place(steps_[at]))
        return shown(steps_[at]) ? &steps_[at] : nullptr;
    for (std::size_t i = at + 1; at < steps_.size() && i < steps_.size(); ++i)
        if (is_place(steps_[i])) {
            if (shown(steps_[i])) return &steps_[i];
            break;
        }
    // Nothing on to go to yet: the place the press or the wait belongs to (the stop the bus
    // stands at, the shop the driver walked into), or where the last objective left the player
    // while the outcome comes.
    for (std::size_t i = std::min(at, steps_.size()); i-- > 0;)
        if (is_place(steps_[i])) return shown(steps_[i]) ? &steps_[i] : nullptr;
    return nullptr;
}

bool ObjectiveTrack::shown(const Objective& o) {
    return o.target && o.target->active_in_hierarchy();
}

bool ObjectiveTrack::button_shown(const engine::Scene& scene, const std::string& operation) {
    const auto* buttons = scene.find_registry<engine::Button>();
    if (!buttons) return false;
    for (const engine::Button* b : *buttons)
        if (b->calls(operation) && b->clickable && b->enabled() &&
            b->object().active_in_hierarchy())
            return true;
    return false;
}

// A press may be answered before its objective is the current one (the door button shows as the
// bus halts in the stop, in the frame that passes the stop): the first press ahead remembers that
// its button was up.
void ObjectiveTrack::note_pressed(const engine::Button& button) {
    for (std::size_t i = next_; i < steps_.size(); ++i)
        if (steps_[i].kind == Objective::Kind::Press) {
            if (button.calls(steps_[i].operation)) seen_[i] = true;
            return;
        }
}

void ObjectiveTrack::note_shown_buttons(const engine::Scene& scene) {
    for (std::size_t i = next_; i < steps_.size(); ++i) {
        const Objective& o = steps_[i];
        if (o.kind != Objective::Kind::Press) continue;
        if (!seen_[i] && button_shown(scene, o.operation)) seen_[i] = true;
        return;
    }
}

bool ObjectiveTrack::behind(const engine::Scene& scene, const PlayerWhereabouts& player) {
    const Objective& o = steps_[next_];
    switch (o.kind) {
        case Objective::Kind::Press:
            return seen_[next_] && !button_shown(scene, o.operation);
        case Objective::Kind::Wait:
            if (wait_from_ < 0) wait_from_ = player.time;
            return player.time - wait_from_ >= o.seconds && !player.bus_held;
        case Objective::Kind::Drive:
        case Objective::Kind::Walk:
            break;
    }
    if (!o.target) return true;  // gone: driven through, or removed by a rule
    if (!o.target->active_in_hierarchy()) return seen_[next_];  // shown, then switched off
    seen_[next_] = true;
    if (o.kind == Objective::Kind::Walk)
        return player.on_foot && reached(player.on_foot->position(), *o.target, kOnFootReach, 0);
    if (!player.bus) return false;
    const engine::Vec3 at = player.bus->position();
    if (player.bus_held && reached(at, *o.target, kHeldReach, kHeldReach)) return true;
    // A place whose rule holds the bus (a stop, a bay, a ride) is reached when the rule has held
    // it there: a bus that only stands in it (the wrong way round in a bay) is not there yet.
    return freeze_end(o.target->tag) == FreezeEnd::NotFrozen && reached(at, *o.target, kReach, 0);
}

void ObjectiveTrack::update(const engine::Scene& scene, const PlayerWhereabouts& player) {
    note_shown_buttons(scene);
    while (next_ < steps_.size() && behind(scene, player)) {
        ++next_;
        wait_from_ = -1;
        note_shown_buttons(scene);
    }
}

ObjectiveTracker* ObjectiveTracker::of(engine::Scene& scene) {
    for (ObjectiveTracker* t : scene.registry<ObjectiveTracker>())
        if (t->is_active_and_enabled()) return t;
    return nullptr;
}

void ObjectiveTracker::refresh() {
    if (!tracking_) {
        const LevelObjectives* objectives = active_objectives(scene());
        if (!objectives) return;
        track_.reset(objectives);
        tracking_ = true;
    }
    PlayerWhereabouts player;
    player.time = engine().clock().time;
    if (gm) {
        player.bus = gm->current_bus_object();
        if (player.bus)
            if (auto* v = player.bus->get<engine::Vehicle>()) player.bus_held = v->frozen();
        if (gm->walkingPlayer && !gm->walkingPlayer->seated() && gm->Driver &&
            gm->Driver->active_in_hierarchy())
            player.on_foot = gm->Driver.get();
    }
    const std::size_t before = track_.index();
    // A press queued this frame ran before anything here could see its button up.
    for (const auto& pressed : engine().input().presses())
        if (pressed) track_.note_pressed(*pressed);
    track_.update(scene(), player);
    if (track_.index() != before) {
        const Objective* now = track_.current();
        engine().log().write("objective: " + (now ? now->note : std::string("all done")));
    }
}

const LevelObjectives* active_objectives(engine::Scene& scene) {
    for (auto* o : scene.registry<LevelObjectives>())
        if (o->object().active_in_hierarchy()) return o;
    return nullptr;
}

}  // namespace content
