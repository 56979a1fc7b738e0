#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

namespace engine {

// A point of a traffic lane. Cars drive from it to one of `next` (a lane goes on, or a junction
// offers several); a point with no `next` ends the lane and cars wait there.
class TrafficWaypoint : public Component {
  public:
    std::vector<Ref<TrafficWaypoint>> next;
    float speed_limit = 0;  // m/s from this point on; 0 keeps the car's own cruise speed
};

class TrafficCar;
class RigidBody;

// The cars of a scene, so each can see the others ahead of it.
class TrafficRegistry : public SceneSystem {
  public:
    explicit TrafficRegistry(Scene&) {}
    std::vector<TrafficCar*> cars;
};

// A car of the town's traffic: it follows its lane from waypoint to waypoint (choosing at
// junctions with its own seeded dice, so every run repeats), keeps to the lane's line, and slows
// and stops for cars, buses and people ahead of it, and at a red light (or an amber it can still
// stop for) of a junction's lights (traffic_signal.h), going on at green. It moves its object
// itself (give the object a kinematic body to be hit). A kinematic car would push whatever it drove
// into without limit, so it never moves nearer than a hand's breadth to a body (a bus, a walker) in
// front of it or cutting across close in front, nor while one touches its front half: it stands
// until the way is clear. What the car is to the game (its tag) is the game's to set.
class TrafficCar : public Component {
  public:
    Ref<TrafficWaypoint> target;  // where it drives to now; the nearest waypoint when unset
    float cruise_speed = 9;       // m/s
    float acceleration = 2.5f;    // m/s^2
    float braking = 6;            // m/s^2
    float length = 4.5f;          // metres, bumper to bumper
    float width = 2;
    float keep_gap = 3;     // metres left to what is ahead when stopped behind it
    float look_ahead = 25;  // metres

    float speed() const { return speed_; }
    // Metres to the nearest thing ahead on the lane (within look_ahead), or a negative value.
    float gap_ahead() const { return gap_; }

  protected:
    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;
    void fixed_update() override;

  private:
    TrafficWaypoint* choose_next(TrafficWaypoint& at);
    // Both measure from the car's pose at the start of its step; `fwd` is the way it faces.
    float measure_gap(Vec3 fwd) const;
    // Metres from the front bumper to bodies within `reach`: the nearest in the car's way, and
    // the nearest about to come across it in front; negative for none.
    struct BodyGaps {
        float in_way = -1;
        float crossing = -1;
    };
    BodyGaps measure_bodies(float reach, Vec3 fwd) const;
    // Its object's rigid body (null for none), looked up again only when the object gained a
    // component: components are never taken off an object.
    const RigidBody* own_body() const;
    mutable const RigidBody* own_body_ = nullptr;
    mutable std::size_t components_seen_ = 0;
    Ref<TrafficWaypoint> after_;  // the waypoint after `target`, chosen ahead of time
    Random dice_;
    float speed_ = 0;
    float gap_ = -1;
    float body_gap_ = -1;  // metres from the front bumper to a body in the way, or negative
};

}  // namespace engine
