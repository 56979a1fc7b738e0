#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/vehicle/drive_pilot.h"

namespace engine {

class Vehicle;

// Drives the vehicle on its object to a goal through the vehicle's own drive input, the way a
// player's keys or on-screen controls do (the autopilot source of the input ramp), planning on
// the scene's roads (road_network.h) and keeping to the junctions' lights (traffic_signal.h). It
// never moves the body itself.
class Autopilot : public Component {
  public:
    DrivePilot pilot;
    // Off: the autopilot only works out what it would do (wanted()), and something else works
    // the controls (a player's keys, pressed by a script that plays as a person).
    bool works_controls = true;

    // Plans from where the vehicle stands to `goal` and starts driving: to stop there, or to
    // drive through it (`pass_through`, a checkpoint). False when the roads could not join them
    // (the autopilot then heads straight for the goal).
    bool drive_to(Vec3 goal, bool pass_through = false);
    // Drives through `goal` on a route that runs on to `then` (see DrivePilot::plan), and on
    // towards `then` until go_on or until it gets there.
    bool drive_through(Vec3 goal, DrivePilot::Onward then);
    // The goal driven through is behind: on to where the route went on to, and from there on
    // to `next` when given (see DrivePilot::go_on). False when there was nowhere on to go.
    bool go_on(std::optional<DrivePilot::Onward> next);
    // Backs the vehicle straight along `along` (the way its rear goes) until its centre stands
    // at `goal`, steering to keep its rear on the line through `goal`, slowly, as a driver backs
    // into a bay. The vehicle should stand lined up before the bay first (drive_to).
    void reverse_to(Vec3 goal, Vec3 along);
    bool reversing() const { return driving_ && reversing_; }
    // Lets go of the controls.
    void cancel();
    bool driving() const { return driving_; }
    // Stopped within reach of the goal, hands off.
    bool arrived() const { return driving_ == false && (reversing_ ? reversed_ : pilot.done()); }
    // Standing at a red light's stop line (or an amber's) at its last step, waiting for green.
    bool waiting_at_light() const { return driving_ && !reversing_ && pilot.waiting_at_light(); }
    // What it asked of the pedals and wheel in its last step (nothing while it does not drive).
    const DriveInput& wanted() const { return wanted_; }

    static constexpr float reverse_kmh = 5;  // backing into a bay

  protected:
    void fixed_update() override;
    void on_disable() override;

  private:
    PilotView view(Vehicle& v) const;
    void prepare(bool pass_through);
    DriveInput reverse_step(Vehicle& v);
    bool driving_ = false;
    DriveInput wanted_{};
    bool reversing_ = false, reversed_ = false;
    Vec3 reverse_goal_{}, reverse_along_{};
};

}  // namespace engine
