/*
 * Follows a career or parking mission and turns how it was driven into stars. Each physics step
 * works out whether the children are aboard and feeds the bus's motion to the ride record; each
 * frame counts parking time and looks for the win. The first frame that sees the win gathers
 * everything into one run, rates it, stores the stars and fills in the panel's texts. The stored
 * result then stops any further rating.
 */
#include "content/gameplay/mission_stars_watch.h"

#include <string>

#include "content/objectives.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle.h"
#include "shell/level_stars.h"
#include "shell/shell_state.h"

namespace content::gameplay {

namespace {

// Whether the level's children ride from its start: its first door opens to let them off.
std::optional<bool> aboard_at_start(engine::Scene& scene) {
    // No objectives yet gives nullopt, which differs from false: the caller asks again at the next
    // step instead of settling on an empty bus.
    const LevelObjectives* objectives = active_objectives(scene);
    if (!objectives) return std::nullopt;
    for (const Objective& o : objectives->steps) {
        // The first press that works a door decides; other presses are passed over, and a level
        // with no such press counts as starting empty.
        if (o.kind != Objective::Kind::Press) continue;
        if (o.operation == "dropOpenDoor") return true;
        if (o.operation == "OpenDoorPanel") return false;
    }
    return false;
}

}  // namespace

std::string missed_lines(const mission_stars::Result& result, const mission_stars::Run& run) {
    if (result.missed.empty()) return "Every star earned!";
    std::string lines;
    for (mission_stars::Miss m : result.missed) {
        if (!lines.empty()) lines += "\n";
        lines += mission_stars::reason(m, run);
    }
    return lines;
}

// Also the null check for gm: the other methods use gm freely because both update methods ask this
// first.
bool MissionStarsWatch::rated_mission() const {
    return gm && (shell_state::Parking || shell_state::career);
}

void MissionStarsWatch::follow_children() {
    if (!aboard_known_) {
        const std::optional<bool> at_start = aboard_at_start(scene());
        // Returns before the door flags are recorded, so door changes are followed only from the
        // step that finds the objectives.
        if (!at_start) return;
        aboard_ = *at_start;
        aboard_known_ = true;
    }
    // Boarding ends when the door closes behind the last child; the children are off once the
    // door opens at their stop.
    if (was_opened_ && !gm->opened) aboard_ = true;
    // Both tests look for a change since the last step, not for the door's state, so the flags
    // below must be stored after them. If both changes fall in one step, this one wins and the
    // children count as off.
    if (!was_dropopened_ && gm->dropopened) aboard_ = false;
    was_opened_ = gm->opened;
    was_dropopened_ = gm->dropopened;
}

void MissionStarsWatch::fixed_update() {
    if (!rated_mission() || gm->winOrlose) return;
    // Runs before the bus is looked up, so a door change is not lost in a step where the bus has
    // no body or vehicle.
    follow_children();
    engine::SceneObject* bus = gm->current_bus_object();
    const auto* body = bus ? bus->get<engine::RigidBody>() : nullptr;
    const auto* vehicle = bus ? bus->get<engine::Vehicle>() : nullptr;
    if (!body || !vehicle) return;
    // A held step is still passed on, marked as such, rather than skipped.
    const bool held = vehicle->frozen() || !bus->active_in_hierarchy();
    ride_.step(body->velocity(), bus->rotation() * engine::Vec3{0, 0, 1},
               static_cast<float>(engine().clock().fixed_delta_time), aboard_, held);
}

void MissionStarsWatch::update() {
    if (!rated_mission() || result_) return;
    // A parking mission's clock does not count down: the watch counts its time itself, from the
    // moment its card is put away.
    const bool begun = !gm->startmission || !gm->startmission->active_self();
    if (shell_state::Parking && begun && !gm->winOrlose)
        parking_seconds_ += static_cast<float>(engine().clock().delta_time);
    // The outcome flag alone is not enough: rating waits until the completion panel is showing as
    // well.
    const bool won = gm->winOrlose && gm->precompletePanel && gm->precompletePanel->active_self();
    if (won) rate();
}

void MissionStarsWatch::rate() {
    const bool parking = shell_state::Parking;
    const auto& records = parking ? gm->PmyLevels : gm->myLevels;
    const int level = parking ? gm->PcurrentLevel : gm->currentLevel;
    // A level number outside the records gets a time limit of 0, and its stars are shown but not
    // stored.
    const bool known = level >= 0 && static_cast<std::size_t>(level) < records.size();
    run_.time_limit = known ? records[static_cast<std::size_t>(level)].maxTime : 0;
    // In a career mission gm->maxTime is the time left on the clock: a limit of 180 with 65 left
    // means 115 seconds taken.
    run_.seconds_taken = parking ? parking_seconds_ : run_.time_limit - gm->maxTime;
    run_.hits = gm->knocks;
    run_.carried_children = ride_.carried_children();
    run_.hard_ride = ride_.hard();
    run_.red_lights_run = gm->redLightsRun;
    // Needs every field of run_ filled in first. Setting result_ also makes update return early
    // from now on, so the stars are stored and logged once.
    result_ = mission_stars::rate(run_);
    if (known) level_stars::keep(engine().prefs(), parking, level, result_->stars);
    if (stars) stars->text = mission_stars::glyphs(result_->stars);
    if (missed) missed->text = missed_lines(*result_, run_);
    engine().log().write(
        "stars " + std::to_string(result_->stars) + ": took " +
        mission_stars::minutes_text(run_.seconds_taken) + " of " +
        mission_stars::minutes_text(run_.time_limit) + ", hits " + std::to_string(run_.hits) +
        ", ride forward " + std::to_string(ride_.peak_forward()) + " sideways " +
        std::to_string(ride_.peak_sideways()) + " jerk " + std::to_string(ride_.peak_jerk()) +
        " held from " + std::to_string(ride_.held_from_kmh()) + " km/h" +
        (ride_.carried_children() ? "" : " (no children)"));
}

}  // namespace content::gameplay
