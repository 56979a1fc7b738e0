#include "platform/vehicle/drive_pilot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kStuckAfter = 2.5f;    // seconds of throttle without moving
constexpr float kBackFor = 2.0f;       // seconds of backing out, steering the other way
constexpr float kRoomBehind = 1.5f;    // metres kept to what is behind while backing out
constexpr float kStanding = 0.3f;      // m/s
constexpr float kGiveWayFor = 8.0f;    // seconds of waiting for a car or a bus in the way
constexpr float kOffRouteFor = 0.3f;   // seconds, so that one odd reading does not count
constexpr int kBackOutsToReplan = 2;   // back-outs in a row that got nowhere
constexpr float kGotOn = 5.0f;         // metres of route that count as getting on
constexpr float kMergeWithin = 15.0f;  // metres along the road to join it after a knock
// m/s through a point driven through: a corner after it (on the next leg) can still be taken.
constexpr float kThroughSpeed = 6.0f;
// Radians between the heading and the way to the route's point ahead, past which a turn at
// full lock is a swing onto the route.
constexpr float kSwingFrom = 0.5f;
}  // namespace

bool DrivePilot::plan(const NavGraph& roads, Vec3 start, Vec3 goal, std::optional<Onward> then) {
    roads_ = roads;
    goal_ = goal;
    then_ = pass_through ? then : std::nullopt;
    replans_ = back_outs_total_ = 0;
    route_from(start);
    return found_;
}

std::vector<Vec3> DrivePilot::route_from(Vec3 start) {
    done_ = arriving_ = false;
    stuck_for_ = backing_for_ = blocked_for_ = off_for_ = 0;
    back_outs_ = 0;
    joining_ = false;
    auto route = roads_.route(start, goal_);
    found_ = !route.empty();
    if (!found_) route = {start, goal_};
    if (then_) {
        auto onward = roads_.route(goal_, then_->at);
        if (onward.empty()) onward = {goal_, then_->at};
        for (Vec3 p : onward)
            if (ground_distance(route.back(), p) > 1e-3f) route.push_back(p);
    }
    path_ = PathTracker(route, turn_radius);
    return route;
}

void DrivePilot::replan(Vec3 start, float heading) {
    ++replans_;
    std::vector<Vec3> points = route_from(start);
    joining_ = true;
    // Facing along the road, join it a little along, as a driver merges back, rather than
    // square across it (which a bus would overshoot towards the far kerb): as far along as the
    // road is away, within the road's first leg. Facing any other way, it turns onto the road
    // where it is nearest.
    if (found_ && points.size() >= 3) {
        const float away = ground_distance(points[0], points[1]);
        const float leg = ground_distance(points[1], points[2]);
        const float along = std::min({away, 0.7f * leg, kMergeWithin});
        Vec3 road = points[2] - points[1];
        road.y = 0;
        const bool facing_along = leg > 0 && dot(road, forward_of(heading)) > 0.7f * leg;
        if (facing_along && along > 0.5f) {
            points[1] = points[1] + normalized(points[2] - points[1]) * along;
            path_ = PathTracker(std::move(points), turn_radius);
        }
    }
    path_.advance(start);
}

bool DrivePilot::go_on(std::optional<Onward> next) {
    if (!then_) return false;
    goal_ = then_->at;
    pass_through = then_->pass_through;
    then_ = pass_through ? next : std::nullopt;
    done_ = arriving_ = false;
    if (then_) {
        auto onward = roads_.route(goal_, then_->at);
        if (onward.empty()) onward = {goal_, then_->at};
        path_.extend(onward, turn_radius);
    }
    return true;
}

DriveInput DrivePilot::step(const PilotView& v, float dt) {
    DriveInput in;
    waiting_at_light_ = false;
    if (done_) return in;
    // The route ends at the goal, or where it goes on to after a goal driven through.
    const Vec3 end = then_ ? then_->at : goal_;
    const bool through = then_ ? then_->pass_through : pass_through;
    if (ground_distance(v.position, end) <= arrive_radius) {
        // A point to drive through: reached, hands off at speed.
        if (through) {
            done_ = true;
            return in;
        }
        arriving_ = true;
    }
    if (arriving_) {
        // Brake to a stop, then let go: holding the pedal at a standstill would reverse.
        if (std::fabs(v.speed) > kStanding) {
            if (v.speed > 0)
                in.brake = 1;
            else
                in.throttle = 0.6f;
        } else {
            done_ = true;
        }
        return in;
    }

    if (backing_for_ > 0) {
        backing_for_ -= dt;
        // Something close behind (a car waiting there, a wall): the back-out ends here, as a
        // driver checking the mirrors would stop; it tries forward again from where it is.
        if (v.gap_behind >= 0 && v.gap_behind < kRoomBehind) {
            backing_for_ = 0;
            if (v.speed < -kStanding) in.throttle = 1;  // stop rolling back
            if (back_outs_ >= kBackOutsToReplan) replan(v.position, v.heading);
            return in;
        }
        in.brake = 1;  // the pedal reverses once the bus stands
        in.steer = -last_steer_;
        // Backed out again where the last try got nowhere: the route from here does not work
        // (the bus was knocked to where its next points lie past a corner of a block).
        if (backing_for_ <= 0 && back_outs_ >= kBackOutsToReplan) replan(v.position, v.heading);
        return in;
    }

    path_.advance(v.position);
    // Well off the route with a building between the vehicle and the point it steers for: it
    // was knocked to where the route cannot be driven to. (Off the route in the open, as
    // when turning round at the start, it simply steers back.) After planning again, the leg
    // that joins the roads is driven as an arc, not along its line, and measures nothing.
    if (path_.segment() > 0) joining_ = false;
    const bool off = !joining_ && path_.offset() > off_route && v.aim_blocked;
    off_for_ = off ? off_for_ + dt : 0;
    if (off_for_ > kOffRouteFor) replan(v.position, v.heading);
    float look = std::clamp(std::fabs(v.speed) * 1.1f, 5.0f, 16.0f);
    Vec3 target = path_.ahead(look);
    // Close to the end, aim at the end itself.
    if (path_.remaining() < look) target = path_.points().back();
    aim_ = target;
    in.steer = pursuit_steer(v.position, v.heading, target, v.wheelbase, v.steer_lock);
    last_steer_ = in.steer;

    float reach = std::max(30.0f, v.speed * v.speed / (2 * limits.deceleration) + 10);
    SpeedLimits speeds = limits;
    if (through) speeds.arrive = std::max(speeds.arrive, kThroughSpeed);
    float want = planned_speed(speeds, std::max(0.0f, path_.remaining() - arrive_radius * 0.5f),
                               path_.sharpest_corner(reach));
    // Turning onto a route that runs well off to the side (setting off from a junction's middle
    // across it, or after a back-out): the route has no corner there, but the vehicle has one to
    // make, and the lock narrows with speed. At full lock it holds swing_speed.
    const float off_heading = std::fabs(
        std::remainder(std::atan2(target.x - v.position.x, target.z - v.position.z) - v.heading,
                       2 * std::numbers::pi_v<float>));
    if (std::fabs(in.steer) > 0.95f && off_heading > kSwingFrom) want = std::min(want, swing_speed);
    // Something solid ahead: slow so as to stop short of it.
    if (v.gap_ahead >= 0)
        want = std::min(want, std::sqrt(2 * limits.deceleration * std::max(0.0f, v.gap_ahead - 4)));
    want = std::max(want, path_.remaining() > arrive_radius ? 1.0f : 0.0f);
    if (v.gap_ahead >= 0 && v.gap_ahead < 4) want = 0;
    // A light to stop at: slow so as to stand short of its line, and wait there.
    if (v.stop_line >= 0) {
        const float room = v.stop_line - short_of_line;
        want = std::min(want, room > 0.5f ? std::sqrt(2 * limits.deceleration * room) : 0.0f);
    }
    waiting_at_light_ = v.stop_line >= 0 && std::fabs(v.speed) < kStanding;

    if (v.speed < -kStanding) {
        in.brake = 0;
        in.throttle = 1;  // rolling backwards: drive forwards against it
        return in;
    }
    Pedals p = pedals_for(std::max(0.0f, v.speed), want);
    // A standstill with a brake pedal would turn into reversing; just wait for the way to clear.
    if (v.speed < kStanding && want <= 0.05f) p = {};
    in.throttle = p.throttle;
    in.brake = p.brake;

    if (in.throttle > 0.2f && std::fabs(v.speed) < kStanding)
        stuck_for_ += dt;
    else
        stuck_for_ = 0;
    // Standing nose to something: a wall never clears; a car that waits for the bus (as at a
    // junction both drivers entered) does not either, unless the bus makes room.
    bool blocked = v.gap_ahead >= 0 && v.gap_ahead < 4 && std::fabs(v.speed) < kStanding;
    blocked_for_ = blocked ? blocked_for_ + dt : 0;
    if (stuck_for_ > kStuckAfter || blocked_for_ > (v.scenery_ahead ? kStuckAfter : kGiveWayFor)) {
        stuck_for_ = blocked_for_ = 0;
        backing_for_ = kBackFor;
        ++back_outs_total_;
        const float left = path_.remaining();
        back_outs_ = back_outs_ > 0 && left > left_at_back_out_ - kGotOn ? back_outs_ + 1 : 1;
        left_at_back_out_ = left;
    }
    return in;
}

}  // namespace engine
