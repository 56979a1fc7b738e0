#include "platform/vehicle/autopilot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/vehicle/vehicle.h"
#include "platform/walker/road_network.h"
#include "platform/walker/traffic_signal.h"
#include "platform/walker/walk_world.h"

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
constexpr float kBumperHeight = 0.5f;  // metres above the underside of the body
constexpr float kLookBehind = 6.0f;    // metres, behind the rear bumper while backing out
// m/s^2 of the firmest stop it makes for an amber (a stop line's own stop is gentler): nearer the
// line than that takes, it drives on through, and the amber lasts long enough for it to be over
// the line before the red.
constexpr float kAmberBraking = 3.0f;
// The tightest arc the vehicle turns at `speed` m/s, its lock narrowing with speed as the
// vehicle's steering does.
float turn_radius_at(const VehicleTuning& t, float speed) {
    const float lock = full_lock_degrees(t, speed * 3.6f);
    return t.wheelbase / std::tan(std::max(lock, 1.0f) * kDegToRad);
}

// Metres a vehicle may take to swing round at full lock from a junction's middle into a
// crossing street: half a 20 m road and a little of the pavement.
constexpr float kSwingRoom = 12.5f;
constexpr float kSlowestSwing = 1.5f;  // m/s

// The fastest speed (m/s) at which the vehicle still turns within `radius` metres: a short bus
// swings round at a fair pace, a long one has to creep.
float speed_within(const VehicleTuning& t, float radius) {
    if (turn_radius_at(t, 0) > radius) return kSlowestSwing;
    float lo = 0, hi = 40;
    for (int i = 0; i < 30; ++i) {
        const float mid = (lo + hi) / 2;
        (turn_radius_at(t, mid) <= radius ? lo : hi) = mid;
    }
    return std::max(kSlowestSwing, lo);
}
}  // namespace

PilotView Autopilot::view(Vehicle& v) const {
    PilotView p;
    const SceneObject& self = object();
    p.position = self.position();
    p.heading = heading_of(self.rotation());
    p.speed = v.forward_speed_kmh() / 3.6f;
    const VehicleTuning& t = v.tuning;
    p.wheelbase = t.wheelbase;
    // The lock narrows with speed, as the vehicle's steering does.
    p.steer_lock = (v.dynamics() ? v.dynamics()->full_lock_degrees() : t.steer_angle) * kDegToRad;
    // What is in the lane ahead: one look from the front bumper, low enough to see a car (the
    // bus's middle is above a car's roof).
    Vec3 fwd = forward_of(p.heading);
    Vec3 eye = p.position + fwd * (t.body_size.z / 2 + 0.2f) +
               Vec3{0, kBumperHeight - t.body_size.y / 2, 0};
    float look = 8 + p.speed * p.speed / (2 * pilot.limits.deceleration);
    auto hit = WalkWorld::of(scene()).look(eye, eye + fwd * look, &self);
    p.gap_ahead = hit.distance;
    p.scenery_ahead = hit.scenery;
    if (pilot.backing_out()) {
        // The same look back from the rear bumper, as far as a back-out goes.
        Vec3 rear = p.position - fwd * (t.body_size.z / 2 + 0.2f) +
                    Vec3{0, kBumperHeight - t.body_size.y / 2, 0};
        p.gap_behind = WalkWorld::of(scene()).first_hit(rear, rear - fwd * kLookBehind, &self);
    }
    // A junction's light ahead: a red, or an amber it can still stop for, is a line to stop at.
    // (Standing, the speed reads a hair either side of 0.)
    if (p.speed > -0.5f) {
        const Vec3 front = p.position + fwd * (t.body_size.z / 2);
        const float reach = p.speed * p.speed / (2 * pilot.limits.deceleration) + 20;
        if (auto light = signal_ahead(scene(), front, fwd, reach))
            if (must_stop_for(light->aspect, light->line.distance - DrivePilot::short_of_line,
                              std::max(0.0f, p.speed),
                              std::max(kAmberBraking, pilot.limits.deceleration)))
                p.stop_line = light->line.distance;
    }
    if (pilot.off_route_by() > pilot.off_route) {
        Vec3 aim = pilot.aim();
        aim.y = eye.y;
        auto to_aim = WalkWorld::of(scene()).look(eye, aim, &self);
        p.aim_blocked = to_aim.distance >= 0 && to_aim.scenery;
    }
    return p;
}

void Autopilot::prepare(bool pass_through) {
    driving_ = true;
    reversing_ = false;
    pilot.pass_through = pass_through;
    if (auto* v = object().get<Vehicle>()) {
        pilot.turn_radius = turn_radius_at(v->tuning, pilot.limits.corner);
        pilot.swing_speed = speed_within(v->tuning, kSwingRoom);
    }
}

bool Autopilot::drive_to(Vec3 goal, bool pass_through) {
    prepare(pass_through);
    return pilot.plan(scene_roads(scene()), object().position(), goal);
}

bool Autopilot::drive_through(Vec3 goal, DrivePilot::Onward then) {
    prepare(true);
    return pilot.plan(scene_roads(scene()), object().position(), goal, then);
}

void Autopilot::reverse_to(Vec3 goal, Vec3 along) {
    along.y = 0;
    const float n = length(along);
    if (n <= 0) return;
    driving_ = true;
    reversing_ = true;
    reversed_ = false;
    reverse_goal_ = goal;
    reverse_along_ = along * (1 / n);
}

// Pure pursuit with the rear leading: the rear axle steers for a point a few metres further
// along the line; backing up, the wheel turns the other way to swing the rear round.
DriveInput Autopilot::reverse_step(Vehicle& v) {
    const SceneObject& self = object();
    const Vec3 forward = forward_of(heading_of(self.rotation()));
    const Vec3 rear = self.position() - forward * (v.tuning.wheelbase / 2);
    Vec3 to_goal = reverse_goal_ - self.position();
    to_goal.y = 0;
    const float left = dot(to_goal, reverse_along_);
    const float speed = v.forward_speed_kmh();
    DriveInput in;
    if (left <= 0.2f) {
        // There: the accelerator stops a reversing bus; standing, hands off.
        if (speed < -0.5f) {
            in.throttle = 0.6f;
        } else {
            reversed_ = true;
            driving_ = false;
        }
        return in;
    }
    Vec3 from_goal = rear - reverse_goal_;
    from_goal.y = 0;
    const Vec3 aim = reverse_goal_ + reverse_along_ * (dot(from_goal, reverse_along_) + 6.0f);
    const float want = std::atan2(aim.x - rear.x, aim.z - rear.z);
    const float going = std::atan2(-forward.x, -forward.z);
    float turn = want - going;
    while (turn > std::numbers::pi_v<float>) turn -= 2 * std::numbers::pi_v<float>;
    while (turn < -std::numbers::pi_v<float>) turn += 2 * std::numbers::pi_v<float>;
    in.steer = std::clamp(-2.5f * turn, -1.0f, 1.0f);
    const float target = left < 3 ? reverse_kmh * 0.6f : reverse_kmh;
    if (-speed < target)
        in.brake = 0.6f;  // the pedal reverses once the bus stands
    else if (-speed > target + 1.5f)
        in.throttle = 0.3f;
    return in;
}

bool Autopilot::go_on(std::optional<DrivePilot::Onward> next) {
    return driving_ && pilot.go_on(next);
}

void Autopilot::cancel() {
    driving_ = false;
    wanted_ = {};
    if (auto* v = object().get<Vehicle>()) v->drive(DriveSource::Autopilot, {});
}

void Autopilot::on_disable() {
    cancel();
}

void Autopilot::fixed_update() {
    if (!driving_) return;
    auto* v = object().get<Vehicle>();
    if (!v) return;
    if (v->frozen()) {
        wanted_ = {};
        v->drive(DriveSource::Autopilot, {});
        return;
    }
    if (reversing_) {
        wanted_ = reverse_step(*v);
        v->drive(DriveSource::Autopilot, works_controls ? wanted_ : DriveInput{});
        if (!driving_) wanted_ = {};
        return;
    }
    const float dt = static_cast<float>(engine().clock().fixed_delta_time);
    const int replans = pilot.replans();
    const int back_outs = pilot.back_outs();
    const bool was_waiting = pilot.waiting_at_light();
    DriveInput in = pilot.step(view(*v), dt);
    if (pilot.waiting_at_light() && !was_waiting)
        engine().log().write("autopilot: waiting at a red light");
    if (pilot.back_outs() != back_outs) engine().log().write("autopilot: stuck, backing out");
    if (pilot.replans() != replans)
        engine().log().write("autopilot: off its route, planning again from where it is");
    wanted_ = in;
    v->drive(DriveSource::Autopilot, works_controls ? in : DriveInput{});
    if (pilot.done()) {
        driving_ = false;
        wanted_ = {};
    }
}

}  // namespace engine
