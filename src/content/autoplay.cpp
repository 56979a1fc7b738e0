#include "content/autoplay.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/vehicle.h"
#include "platform/walker/character.h"
#include "platform/walker/nav_agent.h"
#include "platform/walker/nav_graph.h"
#include "shell/scene_index.h"

namespace content {

namespace {

constexpr int kAfterPress = 12;     // frames to let a pressed panel answer
constexpr float kReach = 2.5f;      // metres from a goal that count as there
constexpr float kHeldReach = 8.0f;  // a rule that holds the bus this near a goal was the goal's
constexpr float kReplan = 3.0f;     // a goal that moved this far is planned for again
constexpr int kStuckFrames = 600;   // standing still this long while driving: plan again

bool shown(const engine::Ref<engine::SceneObject>& o) {
    return o && o->active_in_hierarchy();
}

// The goal is reached: for a trigger volume, the point `at` (the bus's or walker's centre) stands
// inside it (grown by `margin`), so the volume has surely reported the contact; for a plain place,
// `at` is within `reach` of it.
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

// Where the bus drives to for a goal: a bay to be backed into is lined up for first.
engine::Vec3 drive_point(const engine::SceneObject& goal) {
    if (const engine::SceneObject* approach = goal.find_child("BayApproach"))
        return approach->position();
    return goal.position();
}

}  // namespace

bool AutoPlayer::player_presses(const std::string& operation) {
    static constexpr std::array<std::string_view, 7> kOps = {
        "StartGame",      "OpenDoorPanel", "dropOpenDoor", "buyButton",
        "enableBusPoint", "takecash",      "unlockvehicle"};
    for (auto op : kOps)
        if (op == operation) return true;
    return false;
}

void AutoPlayer::restart_with(GameManager& gm) {
    gm_ = gm;
    tracking_ = false;
    goal_index_ = static_cast<std::size_t>(-1);
    planned_set_ = false;
    held_near_goal_ = false;
    backing_ = false;
    wait_until_ = -1;
    pause_frames_ = 0;
    idle_frames_ = 0;
    pressed_.clear();
    pressed_used_ = 0;
}

AutoPlayer::State AutoPlayer::step() {
    State state = decide();
    if (doing_ != logged_) {  // each change of plan, for a reader of the log
        engine_.log().write("autoplay: " + doing_);
        logged_ = doing_;
    }
    return state;
}

AutoPlayer::State AutoPlayer::decide() {
    if (!engine_.has_scene()) return State::NoMission;
    // A scene change under way (a restart, the next level): the mission to play is the one that
    // comes, so wait for it rather than play the one being left or give up.
    const bool new_mission_scene =
        engine_.scene().index() == scene_index::Gameplay && !engine_.scene().ready();
    if (engine_.pending_scene() == scene_index::Gameplay || new_mission_scene) {
        doing_ = "waiting for the new mission scene";
        return State::Playing;
    }
    GameManager* gm = GameManager::Instance.get();
    if (!gm || &gm->scene() != &engine_.scene()) {
        doing_ = "no mission is running";
        return State::NoMission;
    }
    if (gm_.get() != gm) restart_with(*gm);
    if (shown(gm->levelWinPanel) || shown(gm->levelFailPanel)) {
        hands_off(*gm);
        doing_ = shown(gm->levelWinPanel) ? "the mission is complete" : "the mission has failed";
        return State::Finished;
    }
    if (gm->leaving_scene()) {
        hands_off(*gm);
        doing_ = "waiting for the new mission scene";
        return State::Playing;
    }
    if (gm->is_paused()) {
        hands_off(*gm);
        doing_ = "the game is paused";
        return State::Paused;
    }
    if (!engine_.scene().ready()) return State::Playing;
    if (!tracking_) {
        track_.reset(active_objectives(engine_.scene()));
        tracking_ = true;
    }
    if (pause_frames_ > 0) {
        --pause_frames_;
        return State::Playing;
    }
    if (press_shown_button()) return State::Playing;

    track_.update();
    const Objective* goal = track_.current();
    if (track_.index() != goal_index_) {
        goal_index_ = track_.index();
        planned_set_ = false;
        held_near_goal_ = false;
        wait_until_ = -1;
        idle_frames_ = 0;
        backing_ = false;
    }
    if (!goal) {
        hands_off(*gm);
        doing_ = "every objective done: waiting for the outcome";
        return State::Playing;
    }
    if (goal->kind == Objective::Kind::Wait) {
        hands_off(*gm);
        const double now = engine_.clock().time;
        if (wait_until_ < 0) wait_until_ = now + goal->seconds;
        doing_ = "waiting: " + goal->note;
        if (now >= wait_until_) track_.advance();
        return State::Playing;
    }
    if (goal->kind == Objective::Kind::Press) {
        hands_off(*gm);
        doing_ = "waiting for the " + goal->operation + " button";
        for (std::size_t i = pressed_used_; i < pressed_.size(); ++i)
            if (pressed_[i] == goal->operation) {
                pressed_used_ = i + 1;
                track_.advance();
                return State::Playing;
            }
        if (press(goal->operation.c_str())) {
            pressed_used_ = pressed_.size();
            track_.advance();
        }
        return State::Playing;
    }
    if (!ObjectiveTrack::shown(*goal)) {
        hands_off(*gm);
        doing_ = "waiting for " + goal->note + " to show";
        return State::Playing;
    }
    if (goal->kind == Objective::Kind::Drive)
        drive(*gm, *goal);
    else
        walk(*gm, *goal);
    return State::Playing;
}

bool AutoPlayer::press_shown_button() {
    for (auto* b : engine_.scene().registry<engine::Button>()) {
        if (!b->clickable || !b->enabled() || !b->object().active_in_hierarchy()) continue;
        if (!player_presses(b->operation)) continue;
        engine_.input().queue_press(*b);
        pressed_.push_back(b->operation);
        doing_ = "pressing " + b->operation;
        pause_frames_ = kAfterPress;
        return true;
    }
    return false;
}

bool AutoPlayer::press(const char* operation) {
    for (auto* b : engine_.scene().registry<engine::Button>()) {
        if (b->operation != operation || !b->clickable || !b->enabled() ||
            !b->object().active_in_hierarchy())
            continue;
        engine_.input().queue_press(*b);
        pause_frames_ = kAfterPress;
        return true;
    }
    return false;
}

bool AutoPlayer::near_goal(const engine::SceneObject& who, const engine::SceneObject& goal,
                           float reach) const {
    return reached(who.position(), goal, reach, reach > kReach ? reach : 0);
}

void AutoPlayer::hands_off(GameManager& gm) {
    if (auto* bus = gm.current_bus_object())
        if (auto* pilot = bus->get<engine::Autopilot>(); pilot && pilot->driving()) pilot->cancel();
    if (gm.Driver)
        if (auto* agent = gm.Driver->get<engine::NavAgent>(); agent && agent->has_path())
            agent->stop();
}

void AutoPlayer::drive(GameManager& gm, const Objective& goal) {
    engine::Character* player = gm.walkingPlayer.get();
    engine::SceneObject* bus = gm.current_bus_object();
    auto* vehicle = bus ? bus->get<engine::Vehicle>() : nullptr;
    if (!vehicle) {
        doing_ = "no bus to drive";
        return;
    }
    // On foot: back to the bus first, and in.
    if (player && !player->seated()) {
        auto* entry = bus->get<engine::VehicleEntry>();
        auto* agent = gm.Driver ? gm.Driver->get<engine::NavAgent>() : nullptr;
        if (entry && player->vehicle_in_reach() == entry) {
            if (agent) agent->stop();
            doing_ = "getting into the bus";
            press("inout");
            return;
        }
        doing_ = "walking back to the bus";
        if (agent && entry) {
            const engine::Vec3 door = entry->door_position();
            if (!planned_set_ || engine::ground_distance(planned_, door) > 1 ||
                !agent->has_path()) {
                agent->set_destination(door);
                planned_ = door;
                planned_set_ = true;
            }
        }
        return;
    }
    auto* pilot = bus->get<engine::Autopilot>();
    if (!pilot) pilot = &bus->add<engine::Autopilot>();
    if (vehicle->frozen()) {
        // A rule holds the bus: a stop, a ride, a cut-scene. Held at the goal, the goal is done
        // once the bus is let go (a ferry ride carries the bus away from its trigger).
        if (pilot->driving()) pilot->cancel();
        if (near_goal(*bus, *goal.target, kHeldReach)) held_near_goal_ = true;
        planned_set_ = false;
        doing_ = "held by the mission at " + goal.note;
        return;
    }
    if (held_near_goal_ || near_goal(*bus, *goal.target, kReach)) {
        pilot->cancel();
        track_.advance();
        return;
    }
    if (back_into_bay(*bus, *pilot, goal)) return;
    const engine::Vec3 there = goal.target->position();
    // A checkpoint is driven through, on a line that runs on to the next place to drive to (the
    // lane bends just before each checkpoint); stops and the rest are stopped at.
    const bool checkpoint = goal.target->tag == "Checkpoints";
    std::optional<engine::DrivePilot::Onward> onward;
    if (const Objective* next = track_.after_current();
        checkpoint && next && next->kind == Objective::Kind::Drive && next->target)
        onward = engine::DrivePilot::Onward{drive_point(*next->target),
                                            next->target->tag == "Checkpoints"};
    const bool moved = !planned_set_ || engine::ground_distance(planned_, there) > kReplan;
    // Driven through the last checkpoint on a line on to this goal: keep to that line.
    const auto& ahead = pilot->pilot.onward();
    if (moved && pilot->driving() && ahead &&
        engine::ground_distance(ahead->at, there) <= kReplan && pilot->go_on(onward)) {
        planned_ = there;
        planned_set_ = true;
        idle_frames_ = 0;
    } else if (moved || !pilot->driving() || idle_frames_ > kStuckFrames) {
        if (onward)
            pilot->drive_through(there, *onward);
        else
            pilot->drive_to(there, checkpoint);
        planned_ = there;
        planned_set_ = true;
        idle_frames_ = 0;
    }
    idle_frames_ = vehicle->speed_kmh() < 1 ? idle_frames_ + 1 : 0;
    doing_ = "driving to " + goal.note;
}

// A bay to be backed into (its spot marks the bay's inner end and where to line up): drive to
// the line-up point first, then back in along the bay.
bool AutoPlayer::back_into_bay(engine::SceneObject& bus, engine::Autopilot& pilot,
                               const Objective& goal) {
    const engine::SceneObject* end = goal.target->find_child("BayEnd");
    const engine::SceneObject* approach = goal.target->find_child("BayApproach");
    if (!end || !approach) return false;
    engine::Vec3 inward = end->position() - goal.target->position();
    inward.y = 0;
    if (engine::length(inward) <= 0) return false;
    inward = engine::normalized(inward);
    if (pilot.reversing()) {
        doing_ = "backing into " + goal.note;
        return true;
    }
    const float half = bus.get<engine::Vehicle>()->tuning.body_size.z / 2;
    const engine::Vec3 line_up = approach->position();
    const bool lined_up = engine::ground_distance(bus.position(), line_up) <= kReach &&
                          bus.get<engine::Vehicle>()->speed_kmh() < 1;
    if (lined_up || backing_) {
        // Centre where the rear stands just past the spot's middle.
        pilot.reverse_to(goal.target->position() + inward * (0.5f - half), inward);
        backing_ = true;
        doing_ = "backing into " + goal.note;
        return true;
    }
    const auto& ahead = pilot.pilot.onward();
    const bool moved = !planned_set_ || engine::ground_distance(planned_, line_up) > kReplan;
    if (moved && pilot.driving() && ahead &&
        engine::ground_distance(ahead->at, line_up) <= kReplan && pilot.go_on(std::nullopt)) {
        // Driven through the last checkpoint on a line on to the bay: keep to that line.
        planned_ = line_up;
        planned_set_ = true;
        idle_frames_ = 0;
    } else if (moved || !pilot.driving() || idle_frames_ > kStuckFrames) {
        pilot.drive_to(line_up);
        planned_ = line_up;
        planned_set_ = true;
        idle_frames_ = 0;
    }
    idle_frames_ = bus.get<engine::Vehicle>()->speed_kmh() < 1 ? idle_frames_ + 1 : 0;
    doing_ = "lining up to back into " + goal.note;
    return true;
}

void AutoPlayer::walk(GameManager& gm, const Objective& goal) {
    engine::Character* player = gm.walkingPlayer.get();
    if (!player || !gm.Driver) {
        doing_ = "no one to walk";
        return;
    }
    if (player->seated()) {
        // Out of the bus once it stands still.
        hands_off(gm);
        if (auto* bus = gm.current_bus_object())
            if (auto* v = bus->get<engine::Vehicle>())
                v->drive(engine::DriveSource::Autopilot, {0, 1, 0, true});
        doing_ = "getting out of the bus";
        press("inout");
        planned_set_ = false;
        return;
    }
    auto* agent = gm.Driver->get<engine::NavAgent>();
    if (!agent) agent = &gm.Driver->add<engine::NavAgent>();
    if (near_goal(*gm.Driver, *goal.target, 1.5f)) {
        agent->stop();
        track_.advance();
        return;
    }
    const engine::Vec3 there = goal.target->position();
    if (!planned_set_ || engine::ground_distance(planned_, there) > 1 || !agent->has_path()) {
        agent->set_destination(there);
        planned_ = there;
        planned_set_ = true;
    }
    doing_ = "walking to " + goal.note;
}

}  // namespace content
