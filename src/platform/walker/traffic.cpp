#include "platform/walker/traffic.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/walker/nav_graph.h"
#include "platform/walker/path_follow.h"
#include "platform/walker/traffic_signal.h"
#include "platform/walker/walk_world.h"

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// A car never comes nearer than this to a body (the bus, a walker): a car is kinematic, it
// would shove whatever it drove into with no limit.
constexpr float kBodyClearance = 0.4f;
// The width a car keeps clear of bodies: this much past each of its sides.
constexpr float kWatchSide = 0.5f;
// Bodies this far beside that width are watched for coming across it close in front of the
// car (a bus at a junction), as are bodies that move across faster than kCrossingSpeed m/s; the
// car gives way when one would be in its path within kCrossMargin seconds of the car's being
// there.
constexpr float kCrossWatch = 12.0f;
constexpr float kCrossingSpeed = 0.5f;
constexpr float kCrossMargin = 1.0f;
// Metres short of a stop line that a car's front bumper stands at a red.
constexpr float kShortOfLine = 1.0f;
}  // namespace

void TrafficCar::awake() {
    // Each car its own dice, seeded by its name: the choices repeat run after run and do not
    // depend on how many other random draws the game made.
    dice_.seed(std::hash<std::string>{}(object().name) ^ 0x7a11c0ffeeull);
}

void TrafficCar::on_enable() {
    scene().system<TrafficRegistry>().cars.push_back(this);
}

void TrafficCar::on_disable() {
    auto& cars = scene().system<TrafficRegistry>().cars;
    cars.erase(std::remove(cars.begin(), cars.end(), this), cars.end());
    speed_ = 0;
}

void TrafficCar::start() {
    if (target) return;
    Vec3 at = object().position();
    TrafficWaypoint* best = nullptr;
    float best_d = 0;
    for (auto* w : scene().all<TrafficWaypoint>()) {
        float d = ground_distance(at, w->object().position());
        if (!best || d < best_d) {
            best = w;
            best_d = d;
        }
    }
    target = Ref<TrafficWaypoint>(best);
}

TrafficWaypoint* TrafficCar::choose_next(TrafficWaypoint& at) {
    std::vector<TrafficWaypoint*> open;
    for (const auto& n : at.next)
        if (n && n->object().active_in_hierarchy()) open.push_back(n.get());
    if (open.empty()) return nullptr;
    return open[static_cast<std::size_t>(dice_.range(0, static_cast<int>(open.size())))];
}

float TrafficCar::measure_gap(Vec3 fwd) const {
    const SceneObject& self = object();
    Vec3 at = self.position();
    Vec3 right{fwd.z, 0, -fwd.x};
    float best = -1;
    auto consider = [&](float d) {
        if (d >= 0 && (best < 0 || d < best)) best = d;
    };
    // Other cars: ahead within the lane's width, bumper to bumper.
    for (const TrafficCar* other : scene().find_system<TrafficRegistry>()->cars) {
        if (other == this) continue;
        Vec3 d = other->object().position() - at;
        float along = dot(d, fwd), side = std::fabs(dot(d, right));
        if (along <= 0 || side > (width + other->width) / 2) continue;
        float gap = along - (length + other->length) / 2;
        if (gap < look_ahead) consider(std::max(0.0f, gap));
    }
    // Anything else solid in the lane (the bus, a walker): one look from the front bumper.
    Vec3 eye = at + fwd * (length / 2 + 0.1f) + Vec3{0, 0.8f, 0};
    const WalkWorld world = WalkWorld::of(scene());
    const Vec3 to = eye + fwd * look_ahead;
    const RigidBody* body = own_body();
    consider(body ? world.first_hit(eye, to, self, *body) : world.first_hit(eye, to, &self));
    return best;
}

const RigidBody* TrafficCar::own_body() const {
    const std::size_t components = object().components().size();
    if (components != components_seen_) {
        own_body_ = object().get<RigidBody>();
        components_seen_ = components;
    }
    return own_body_;
}

TrafficCar::BodyGaps TrafficCar::measure_bodies(float reach, Vec3 fwd) const {
    const SceneObject& self = object();
    const Vec3 at = self.position();
    const Quat turn = self.rotation();
    const Vec3 right{fwd.z, 0, -fwd.x};
    const float lane = width / 2 + kWatchSide;  // half the width the car needs
    // From the car's middle (something touching its front half holds it) to `reach` past its
    // front bumper, and wide to either side for what is about to cut across.
    const float to = length / 2 + reach;
    const Vec3 centre = at + fwd * (to / 2);
    const Vec3 half{lane + kCrossWatch, 0.6f, to / 2};
    BodyGaps gaps;
    auto nearer = [](float& best, float gap) {
        if (best < 0 || gap < best) best = gap;
    };
    const WalkWorld world = WalkWorld::of(scene());
    const RigidBody* own = own_body();
    for (const auto& touch : own ? world.bodies_in_box(centre, half, turn, *own)
                                 : world.bodies_in_box(centre, half, turn, &self)) {
        // Other traffic keeps its distance by the lanes (two cars meeting at a junction would
        // otherwise each wait for the other).
        if (touch.body->get<TrafficCar>()) continue;
        // Where the body is, seen from the car, by its bounds (never nearer than the body) and
        // the contact point.
        float along = dot(touch.point - at, fwd);
        float side_lo = 1e9f, side_hi = -1e9f;
        for (int i = 0; i < 4; ++i) {
            Vec3 corner{(i & 1) ? touch.hi.x : touch.lo.x, at.y, (i & 2) ? touch.hi.z : touch.lo.z};
            along = std::min(along, dot(corner - at, fwd));
            side_lo = std::min(side_lo, dot(corner - at, right));
            side_hi = std::max(side_hi, dot(corner - at, right));
        }
        const float gap = std::max(0.0f, along - length / 2);
        if (side_hi > -lane && side_lo < lane) {
            nearer(gaps.in_way, gap);
            continue;
        }
        // Beside the lane: does it come across in front of the car while the car would be
        // there? (Going the car's way or away, it is no concern.)
        const auto* body = touch.body->get<RigidBody>();
        const float across = body ? dot(body->velocity(), right) : 0;
        const float to_lane = side_lo >= lane ? side_lo - lane : -lane - side_hi;
        const bool towards = side_lo >= lane ? across < -kCrossingSpeed : across > kCrossingSpeed;
        if (!towards) continue;
        const float enters = to_lane / std::fabs(across);
        const float leaves = (to_lane + 2 * lane + (side_hi - side_lo)) / std::fabs(across);
        const float car_there = gap / std::max(speed_, 1.0f);
        const float car_past = (gap + length) / std::max(speed_, 1.0f);
        if (enters < car_past + kCrossMargin && leaves > car_there - kCrossMargin)
            nearer(gaps.crossing, gap);
    }
    return gaps;
}

void TrafficCar::fixed_update() {
    TrafficWaypoint* to = target.get();
    if (!to) return;
    const float dt = static_cast<float>(engine().clock().fixed_delta_time);
    SceneObject& self = object();
    Vec3 at = self.position();
    if (!after_) after_ = Ref<TrafficWaypoint>(choose_next(*to));
    TrafficWaypoint* then = after_.get();

    // The speed to hold: the lane's limit, slower into a sharp turn, stopped at a lane's end and
    // behind what is ahead.
    float limit = to->speed_limit > 0 ? to->speed_limit : cruise_speed;
    float to_target = ground_distance(at, to->object().position());
    auto reach = [&](float v_end, float d) {
        return std::sqrt(v_end * v_end + 2 * braking * 0.5f * std::max(0.0f, d));
    };
    float want = limit;
    if (!then) {
        want = std::min(want, reach(0, to_target - 0.5f));
    } else {
        Vec3 in = to->object().position() - at,
             out = then->object().position() - to->object().position();
        float turn =
            std::fabs(std::remainder(std::atan2(out.x, out.z) - std::atan2(in.x, in.z), 2 * kPi));
        float through = limit * std::clamp(1.0f - turn / kPi * 1.4f, 0.35f, 1.0f);
        want = std::min(want, reach(through, to_target));
    }
    const Vec3 fwd = forward_of(heading_of(self.rotation()));  // the way it faces, for both looks
    gap_ = measure_gap(fwd);
    if (gap_ >= 0)
        want = std::min(want, reach(0, gap_ - keep_gap) * (gap_ > keep_gap ? 1.0f : 0.0f));
    // A body in the way or cutting across close in front: brake to stand short of it, and at
    // worst stop dead rather than move into it.
    const float stopping = speed_ * speed_ / (2 * braking) + keep_gap + 1;
    const BodyGaps bodies = measure_bodies(std::min(look_ahead, stopping), fwd);
    body_gap_ = bodies.in_way;
    for (float gap : {bodies.in_way, bodies.crossing})
        if (gap >= 0) {
            float room = gap - kBodyClearance;
            want = std::min(want, room > keep_gap ? reach(0, room - keep_gap) : 0.0f);
        }

    // A red ahead, or an amber it can still stop for: it stands at the line until green.
    const Vec3 front = at + fwd * (length / 2);
    const float stop_reach = speed_ * speed_ / (2 * braking) + look_ahead;
    if (auto light = signal_ahead(scene(), front, fwd, stop_reach)) {
        const float room = light->line.distance - kShortOfLine;
        if (must_stop_for(light->aspect, room, speed_, braking))
            want = std::min(want, room > 0 ? reach(0, room) : 0.0f);
    }

    if (speed_ < want)
        speed_ = std::min(want, speed_ + acceleration * dt);
    else
        speed_ = std::max(want, speed_ - braking * dt);

    // Along the lane's line; past a waypoint the rest of the step goes on down the next lane.
    float step = speed_ * dt;
    if (body_gap_ >= 0 && step > body_gap_ - kBodyClearance) {
        step = std::max(0.0f, body_gap_ - kBodyClearance);
        speed_ = step / dt;
        if (step <= 0) return;  // held: not even turning, which would swing it into the body
    }
    while (step > 0 && to) {
        Vec3 goal = to->object().position();
        float d = ground_distance(at, goal);
        if (step < d) {
            Vec3 dir = normalized(Vec3{goal.x - at.x, 0, goal.z - at.z});
            at = at + dir * step;
            step = 0;
            break;
        }
        at = Vec3{goal.x, at.y, goal.z};
        step -= d;
        if (!then) {
            step = 0;
            break;
        }
        target = after_;
        to = then;
        after_ = Ref<TrafficWaypoint>(choose_next(*to));
        then = after_.get();
    }
    self.set_position(at);
    // Facing a point a little ahead on the lane rounds the corners.
    if (to) {
        Vec3 goal = to->object().position();
        Vec3 look = goal;
        float d = ground_distance(at, goal);
        if (d < 3 && then) look = lerp(goal, then->object().position(), (3 - d) / 3 * 0.5f);
        if (ground_distance(at, look) > 0.05f) {
            float heading = std::atan2(look.x - at.x, look.z - at.z);
            self.set_rotation(Quat::axis_angle({0, 1, 0}, heading * 180 / kPi));
        }
    }
}

}  // namespace engine
