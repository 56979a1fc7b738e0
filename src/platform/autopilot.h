#pragma once

#include "platform/component.h"
#include "platform/drive_pilot.h"
#include "platform/ref.h"

namespace engine {

class Vehicle;

// Drives the vehicle on its object to a goal through the vehicle's own drive input, the way a
// player's keys or on-screen controls do (the autopilot source of the input ramp), planning on
// the scene's roads (road_network.h). It never moves the body itself.
class Autopilot : public Component {
  public:
    DrivePilot pilot;

    // Plans from where the vehicle stands to `goal` and starts driving: to stop there, or to
    // drive through it (`pass_through`, a checkpoint). False when the roads could not join them
    // (the autopilot then heads straight for the goal).
    bool drive_to(Vec3 goal, bool pass_through = false);
    // Lets go of the controls.
    void cancel();
    bool driving() const { return driving_; }
    // Stopped within reach of the goal, hands off.
    bool arrived() const { return driving_ == false && pilot.done(); }

  protected:
    void fixed_update() override;
    void on_disable() override;

  private:
    PilotView view(Vehicle& v) const;
    bool driving_ = false;
};

}  // namespace engine
