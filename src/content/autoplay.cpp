#include "content/autoplay.h"

#include <algorithm>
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

constexpr int kAfterPress = 12;    // frames to let a pressed panel answer
constexpr float kReach = 2.5f;     // metres from a place that count as there
constexpr float kReplan = 3.0f;    // a goal that moved this far is planned for again
constexpr int kStuckFrames = 600;  // standing still this long while driving: plan again
constexpr float kCornerReach = 0.6f;
constexpr float kKeyDeadband = 0.05f;  // less asked of a pedal or the wheel than this is none

bool shown(const engine::Ref<engine::SceneObject>& o) {
    return o && o->active_in_hierarchy();
}

bool usable(const engine::Button& b) {
    return b.clickable && b.enabled() && b.object().active_in_hierarchy();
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
    goal_index_ = static_cast<std::size_t>(-1);
    planned_set_ = false;
    backing_ = false;
    pause_frames_ = 0;
    idle_frames_ = 0;
    click_up_frames_ = -1;
    walk_corners_.clear();
    held_keys_.clear();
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
    if (click_up_frames_ >= 0 && click_up_frames_-- == 0)
        engine_.input().queue_pointer(engine::PointerEvent::Type::Up,
                                      engine_.screen().canvas_to_screen(click_at_));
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
    if (pause_frames_ > 0) {
        --pause_frames_;
        if (hands_ == Hands::Keys) keys_for(*gm);
        return State::Playing;
    }
    if (press_shown_button()) {
        hands_off(*gm);
        return State::Playing;
    }
    ObjectiveTracker* tracker = ObjectiveTracker::of(engine_.scene());
    if (tracker) tracker->refresh();
    if (!tracker || !tracker->tracking()) {
        hands_off(*gm);
        doing_ = "waiting for the mission's objectives";
        return State::Playing;
    }
    const ObjectiveTrack& track = tracker->track();
    const Objective* goal = track.current();
    if (track.index() != goal_index_) {
        goal_index_ = track.index();
        planned_set_ = false;
        idle_frames_ = 0;
        walk_corners_.clear();
        backing_ = false;
    }
    if (!goal) {
        hands_off(*gm);
        doing_ = "every objective done: waiting for the outcome";
        return State::Playing;
    }
    if (goal->kind == Objective::Kind::Wait) {
        hands_off(*gm);
        doing_ = "waiting: " + goal->note;
        return State::Playing;
    }
    if (goal->kind == Objective::Kind::Press) {
        hands_off(*gm);
        doing_ = "waiting for the " + goal->operation + " button";
        press(goal->operation.c_str());
        return State::Playing;
    }
    if (!ObjectiveTrack::shown(*goal)) {
        hands_off(*gm);
        doing_ = "waiting for " + goal->note + " to show";
        return State::Playing;
    }
    if (goal->kind == Objective::Kind::Drive)
        drive(*gm, track, *goal);
    else
        walk(*gm, *goal);
    if (hands_ == Hands::Keys) keys_for(*gm);
    return State::Playing;
}

// Keys: a button is clicked where it shows, and only when the pointer there would reach it.
bool AutoPlayer::press_button(engine::Button& b) {
    if (!usable(b)) return false;
    if (hands_ == Hands::Keys) {
        auto* rect = b.object().get<engine::UiRect>();
        if (!rect) return false;
        const engine::Vec2 at = rect->canvas_rect().center();
        if (engine::UiRouter::button_at(engine_, at) != &b) return false;
        if (click_up_frames_ >= 0) return false;  // one click at a time
        release_keys();
        engine_.input().queue_pointer(engine::PointerEvent::Type::Down,
                                      engine_.screen().canvas_to_screen(at));
        click_at_ = at;
        click_up_frames_ = 1;
    } else {
        engine_.input().queue_press(b);
    }
    pause_frames_ = kAfterPress;
    return true;
}

bool AutoPlayer::press_shown_button() {
    for (auto* b : engine_.scene().registry<engine::Button>()) {
        if (!player_presses(b->operation) || !usable(*b)) continue;
        if (!press_button(*b)) continue;
        doing_ = "pressing " + b->operation;
        return true;
    }
    return false;
}

bool AutoPlayer::press(const char* operation) {
    for (auto* b : engine_.scene().registry<engine::Button>())
        if (b->operation == operation && press_button(*b)) return true;
    return false;
}

void AutoPlayer::hands_off(GameManager& gm) {
    if (auto* bus = gm.current_bus_object())
        if (auto* pilot = bus->get<engine::Autopilot>(); pilot && pilot->driving()) pilot->cancel();
    if (gm.Driver)
        if (auto* agent = gm.Driver->get<engine::NavAgent>(); agent && agent->has_path())
            agent->stop();
    walk_corners_.clear();
    release_keys();
}

void AutoPlayer::hand_back() {
    if (engine::SceneObject* bus = gm_ ? gm_->current_bus_object() : nullptr) {
        if (auto* pilot = bus->get<engine::Autopilot>()) {
            if (pilot->driving()) pilot->cancel();
            pilot->works_controls = true;
        }
        if (auto* v = bus->get<engine::Vehicle>())
            v->drive(engine::DriveSource::Autopilot, engine::DriveInput{});
    }
    if (gm_) hands_off(*gm_);
    if (click_up_frames_ >= 0) {
        engine_.input().queue_pointer(engine::PointerEvent::Type::Up,
                                      engine_.screen().canvas_to_screen(click_at_));
        click_up_frames_ = -1;
    }
}

void AutoPlayer::set_key(const char* key, bool down) {
    const auto it = std::find(held_keys_.begin(), held_keys_.end(), key);
    const bool held = it != held_keys_.end();
    if (held == down) return;
    engine_.input().queue_key(key, down);
    if (down)
        held_keys_.emplace_back(key);
    else
        held_keys_.erase(it);
}

void AutoPlayer::release_keys() {
    for (const std::string& k : std::vector<std::string>(held_keys_)) set_key(k.c_str(), false);
}

// What the autopilot would do with the pedals and the wheel, done with the arrow keys.
void AutoPlayer::keys_for(GameManager& gm) {
    engine::Character* player = gm.walkingPlayer.get();
    if (player && !player->seated()) {
        walk_by_keys(gm);
        return;
    }
    engine::SceneObject* bus = gm.current_bus_object();
    auto* pilot = bus ? bus->get<engine::Autopilot>() : nullptr;
    if (!pilot || !pilot->driving()) {
        release_keys();
        return;
    }
    const engine::DriveInput& want = pilot->wanted();
    const auto* vehicle = bus->get<engine::Vehicle>();
    if (!vehicle) return;
    // A key held moves the pedal or the wheel towards full at its own speed, let go towards rest:
    // each is held while what the bus applies falls short of what the autopilot asks.
    const engine::DriveInput& has = vehicle->applied_input();
    set_key("up", want.throttle > kKeyDeadband && has.throttle < want.throttle);
    // Reverse engages once the brake is held with the bus at a stand: backing, the key is held.
    const bool backing = want.brake > 0 && vehicle->forward_speed_kmh() < 1;
    set_key("down", backing || (want.brake > kKeyDeadband && has.brake < want.brake));
    set_key("right", want.steer > kKeyDeadband && has.steer < want.steer);
    set_key("left", want.steer < -kKeyDeadband && has.steer > want.steer);
    set_key("space", want.handbrake);
}

// On foot: the arrow keys turn the driver towards the next corner of the walk and walk on.
void AutoPlayer::walk_by_keys(GameManager& gm) {
    if (!gm.Driver) return;
    const engine::SceneObject& me = *gm.Driver;
    while (!walk_corners_.empty() &&
           engine::ground_distance(me.position(), walk_corners_.front()) < kCornerReach)
        walk_corners_.erase(walk_corners_.begin());
    if (walk_corners_.empty()) {
        release_keys();
        return;
    }
    const engine::Vec3 to = walk_corners_.front() - me.position();
    const engine::Vec3 ahead = me.rotation() * engine::Vec3{0, 0, 1};
    float turn = (std::atan2(to.x, to.z) - std::atan2(ahead.x, ahead.z)) * 57.29578f;
    while (turn > 180) turn -= 360;
    while (turn < -180) turn += 360;
    set_key("right", turn > 8);
    set_key("left", turn < -8);
    set_key("up", std::abs(turn) < 45);
}

void AutoPlayer::drive(GameManager& gm, const ObjectiveTrack& track, const Objective& goal) {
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
        if (!agent && gm.Driver) agent = &gm.Driver->add<engine::NavAgent>();
        if (entry && player->vehicle_in_reach() == entry) {
            if (agent) agent->stop();
            walk_corners_.clear();
            release_keys();
            doing_ = "getting into the bus";
            press("inout");
            return;
        }
        doing_ = "walking back to the bus";
        if (agent && entry) {
            const engine::Vec3 door = entry->door_position();
            const bool walking = hands_ == Hands::Keys ? !walk_corners_.empty() : agent->has_path();
            if (!planned_set_ || engine::ground_distance(planned_, door) > 1 || !walking) {
                agent->set_destination(door);
                planned_ = door;
                planned_set_ = true;
                if (hands_ == Hands::Keys) {
                    walk_corners_ = agent->corners();
                    agent->stop();
                }
            }
        }
        return;
    }
    auto* pilot = bus->get<engine::Autopilot>();
    if (!pilot) pilot = &bus->add<engine::Autopilot>();
    pilot->works_controls = hands_ == Hands::Pilot;
    if (vehicle->frozen()) {
        // A rule holds the bus: a stop, a ride, a cut-scene.
        if (pilot->driving()) pilot->cancel();
        planned_set_ = false;
        doing_ = "held by the mission at " + goal.note;
        return;
    }
    if (back_into_bay(*bus, *pilot, goal)) return;
    const engine::Vec3 there = goal.target->position();
    // A checkpoint is driven through, on a line that runs on to the next place to drive to (the
    // lane bends just before each checkpoint); stops and the rest are stopped at.
    const bool checkpoint = goal.target->tag == "Checkpoints";
    std::optional<engine::DrivePilot::Onward> onward;
    if (const Objective* next = track.after_current();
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
    // Waiting at a red is no standstill to plan again from.
    idle_frames_ = vehicle->speed_kmh() < 1 && !pilot->waiting_at_light() ? idle_frames_ + 1 : 0;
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
    idle_frames_ = bus.get<engine::Vehicle>()->speed_kmh() < 1 && !pilot.waiting_at_light()
                       ? idle_frames_ + 1
                       : 0;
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
        if (auto* bus = gm.current_bus_object())
            if (auto* pilot = bus->get<engine::Autopilot>(); pilot && pilot->driving())
                pilot->cancel();
        release_keys();
        if (auto* bus = gm.current_bus_object())
            if (auto* v = bus->get<engine::Vehicle>(); v && hands_ == Hands::Pilot)
                v->drive(engine::DriveSource::Autopilot, {0, 1, 0, true});
        doing_ = "getting out of the bus";
        press("inout");
        planned_set_ = false;
        return;
    }
    auto* agent = gm.Driver->get<engine::NavAgent>();
    if (!agent) agent = &gm.Driver->add<engine::NavAgent>();
    const engine::Vec3 there = goal.target->position();
    const bool walking = hands_ == Hands::Keys ? !walk_corners_.empty() : agent->has_path();
    if (!planned_set_ || engine::ground_distance(planned_, there) > 1 || !walking) {
        agent->set_destination(there);
        planned_ = there;
        planned_set_ = true;
        if (hands_ == Hands::Keys) {
            walk_corners_ = agent->corners();
            agent->stop();
        }
    }
    doing_ = "walking to " + goal.note;
}

}  // namespace content
