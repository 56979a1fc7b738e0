#pragma once

#include "platform/drive_input.h"
#include "platform/nav_graph.h"
#include "platform/path_follow.h"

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
    // A building or a wall stands between the vehicle and the point of the route it steers for
    // (DrivePilot::aim()); worth looking only while it is off_route metres off the route.
    bool aim_blocked = false;
};

// The driving half of the autopilot: plans a route on the roads and turns what the vehicle does
// into pedals and steering, as a player's hands and feet would. It slows for corners and for
// what is in front, stops within `arrive_radius` of the goal, and backs out when stuck against
// something: at once for a wall in front, after a while for something that could move on (a car
// that waits for the bus as the bus waits for it). Knocked well off its route (a crash, a car, a
// reset) to where a building stands between it and the route, or backing out again and again
// without getting on, it plans again from where the vehicle is on the same roads. It never sets
// the vehicle's state directly.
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

    // The route from `start` to `goal` on `roads` (straight there when `roads` is empty or
    // cannot join them). False when no route was found and the straight line is used.
    bool plan(const NavGraph& roads, Vec3 start, Vec3 goal);
    DriveInput step(const PilotView& view, float dt);

    Vec3 goal() const { return goal_; }
    // Within arrive_radius of the goal and standing (rolling, for a pass_through goal): the
    // pedals are let go.
    bool done() const { return done_; }
    const PathTracker& path() const { return path_; }
    // Times it planned again on its own since `plan` (off its route, or stuck).
    int replans() const { return replans_; }
    // The point of the route it steered for at the last step.
    Vec3 aim() const { return aim_; }
    // Metres off the route at the last step.
    float off_route_by() const { return path_.offset(); }

  private:
    void route_from(Vec3 start);
    void replan(Vec3 start, float heading);
    NavGraph roads_;
    PathTracker path_;
    Vec3 goal_{};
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
    float left_at_back_out_ = 0;  // metres of route left at the last back-out
    int replans_ = 0;
    float last_steer_ = 0;
};

}  // namespace engine
