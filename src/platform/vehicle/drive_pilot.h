#pragma once

#include <optional>
#include <vector>

#include "platform/vehicle/drive_input.h"
#include "platform/walker/nav_graph.h"
#include "platform/walker/path_follow.h"

namespace engine {

// What the autopilot reads of the vehicle it drives, each step.
struct PilotView {
    Vec3 position;
    float heading = 0;           // see path_follow.h
    float speed = 0;             // m/s along the heading; negative when reversing
    float wheelbase = 5.8f;      // metres
    float steer_lock = 0.6f;     // radians at full steer, at the current speed
    float gap_ahead = -1;        // metres to something solid in front, or negative for none
    bool scenery_ahead = false;  // what is in front is a building or a wall: it will not move
    // Metres to something solid behind, or negative for none; worth looking only while backing
    // out (DrivePilot::backing_out()).
    float gap_behind = -1;
    // A building or a wall stands between the vehicle and the point of the route it steers for
    // (DrivePilot::aim()); worth looking only while it is off_route metres off the route.
    bool aim_blocked = false;
    // Metres from the front bumper to the stop line of a light it must stop at (a red, or an
    // amber it can still stop for), or negative for none.
    float stop_line = -1;
};

// The driving half of the autopilot: plans a route on the roads and turns what the vehicle does
// into pedals and steering, as a player's hands and feet would. It slows for corners and for
// what is in front, stops within `arrive_radius` of the goal, and backs out when stuck against
// something: at once for a wall in front, after a while for something that could move on (a car
// that waits for the bus as the bus waits for it), and no further than what is behind allows.
// It stops short of a light's stop line when told of one (PilotView::stop_line) and goes on
// once the view no longer has it; standing there is waiting, never being stuck.
// Knocked well off its route (a crash, a car, a reset) to where a building stands between it and
// the route, or backing out again and again without getting on, it plans again from where the
// vehicle is on the same roads. It never sets the vehicle's state directly.
class DrivePilot {
  public:
    SpeedLimits limits{};
    float arrive_radius = 2;
    // Further than this from the route (a road is 20 m kerb to kerb, driven on its middle line)
    // with a building in the way of the point it steers for, the vehicle was knocked off it.
    float off_route = 7;
    // The goal is a point to drive through (a checkpoint), not to stop at: the pilot arrives
    // there at no less than a corner's speed and is done within arrive_radius, still rolling.
    bool pass_through = false;
    // The tightest arc (metres) the vehicle holds through a corner at the corner speed: the
    // route's corners are rounded to it (PathTracker), so the vehicle turns in early enough to
    // come out of a corner on the next leg's line. 0 drives at the corners themselves.
    float turn_radius = 0;
    // m/s at most while swinging at full lock onto a route that runs well off the heading: slow
    // enough for the vehicle to come round within the room a junction gives.
    float swing_speed = 2;

    // Where the route goes on to after a goal driven through (the next checkpoint, or the stop
    // after it), and whether it is itself driven through or stopped at.
    struct Onward {
        Vec3 at;
        bool pass_through = false;
    };

    // The route from `start` to `goal` on `roads` (straight there when `roads` is empty or
    // cannot join them). False when no route was found and the straight line is used. With
    // `then` (for a pass_through goal), the route runs on through the goal to `then`, so a bend
    // just before the goal is driven as one line into the next leg, and the pilot drives on
    // towards `then` until told the goal is behind it (go_on) or it gets to `then`.
    bool plan(const NavGraph& roads, Vec3 start, Vec3 goal, std::optional<Onward> then = {});
    // The goal driven through is behind: `then` becomes the goal, and the route goes on from
    // it to `next` when given, without planning again what is already planned (the vehicle
    // may be halfway round a bend). False, and nothing changes, when there was no `then`.
    bool go_on(std::optional<Onward> next);
    // Where the route goes on to after the goal, if anywhere.
    const std::optional<Onward>& onward() const { return then_; }
    DriveInput step(const PilotView& view, float dt);

    Vec3 goal() const { return goal_; }
    // Within arrive_radius of the goal and standing (rolling, for a pass_through goal): the
    // pedals are let go.
    bool done() const { return done_; }
    const PathTracker& path() const { return path_; }
    // Times it planned again on its own since `plan` (off its route, or stuck).
    int replans() const { return replans_; }
    // Times it backed out, stuck against something, since `plan`.
    int back_outs() const { return back_outs_total_; }
    // The point of the route it steered for at the last step.
    Vec3 aim() const { return aim_; }
    // Backing out at the last step, stuck against something.
    bool backing_out() const { return backing_for_ > 0; }
    // Metres off the route at the last step.
    float off_route_by() const { return path_.offset(); }
    // Standing at a light's stop line at the last step, waiting for green.
    bool waiting_at_light() const { return waiting_at_light_; }
    // Metres short of a stop line that the front bumper stands at a red.
    static constexpr float short_of_line = 2.0f;

  private:
    // Plans from `start` and returns the route's points before its corners are rounded.
    std::vector<Vec3> route_from(Vec3 start);
    void replan(Vec3 start, float heading);
    NavGraph roads_;
    PathTracker path_;
    Vec3 goal_{};
    std::optional<Onward> then_;
    Vec3 aim_{};
    bool found_ = false;  // the route runs on the roads (not straight to the goal)
    bool done_ = false;
    bool arriving_ = false;
    float stuck_for_ = 0;         // seconds pressing on without moving
    float blocked_for_ = 0;       // seconds standing before something in the way
    float backing_for_ = 0;       // seconds left of backing out
    float off_for_ = 0;           // seconds well off the route
    bool joining_ = false;        // on the leg that joins the roads after planning again
    int back_outs_ = 0;           // back-outs in a row without getting on along the route
    int back_outs_total_ = 0;     // back-outs since `plan`
    float left_at_back_out_ = 0;  // metres of route left at the last back-out
    int replans_ = 0;
    float last_steer_ = 0;
    bool waiting_at_light_ = false;
};

}  // namespace engine
