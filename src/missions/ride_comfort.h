#pragma once

#include "platform/core/math.h"

// How the ride feels to the children in the bus: fed the bus's velocity every fixed step, it keeps
// the peaks of the forward (braking, speeding up) and sideways (cornering) acceleration, and of
// the jerk (how fast that acceleration changes), over the steps when children are aboard.
//
// The acceleration is smoothed over about a quarter of a second first: a wheel's bump over a kerb
// line is no ride a child feels, a stamp on the brake is. A step while the bus is held by the game
// (frozen at a stop, on a ferry) is no ride; the bus is held from the speed it came in at, and
// coming into a stop that holds it faster than a walking pace is a hard stop as well.
class RideComfort {
  public:
    // Over any of these the ride was hard. Measured on every career level: the autopilot and the
    // keyboard player's on-off arrow keys peak at about 2.9 m/s² forward, 3.3 m/s² sideways and
    // 27 m/s³, and come into a stop at up to 23 km/h; a stamp on the brake from town speed reaches
    // 7.8 m/s².
    static constexpr float kMaxForward = 4.5f;       // m/s²
    static constexpr float kMaxSideways = 4.5f;      // m/s²
    static constexpr float kMaxJerk = 40.0f;         // m/s³
    static constexpr float kMaxHeldFromKmh = 30.0f;  // a stop that holds the bus, entered faster
    static constexpr float kSmoothing = 0.25f;       // s

    // One fixed step of `dt` seconds: the bus's world velocity and heading (its forward axis),
    // whether children ride in it, and whether the game holds it still.
    void step(engine::Vec3 velocity, engine::Vec3 forward, float dt, bool children_aboard,
              bool held);

    bool carried_children() const { return carried_; }
    bool hard() const {
        return peak_forward_ > kMaxForward || peak_sideways_ > kMaxSideways ||
               peak_jerk_ > kMaxJerk || held_from_kmh_ > kMaxHeldFromKmh;
    }
    float peak_forward() const { return peak_forward_; }
    float peak_sideways() const { return peak_sideways_; }
    float peak_jerk() const { return peak_jerk_; }
    // The fastest a stop that holds the bus was entered at with children aboard, in km/h.
    float held_from_kmh() const { return held_from_kmh_; }

  private:
    bool has_last_ = false, has_accel_ = false, was_held_ = true;
    engine::Vec3 last_velocity_{};
    float forward_ = 0, sideways_ = 0;  // smoothed acceleration in the bus's frame
    float peak_forward_ = 0, peak_sideways_ = 0, peak_jerk_ = 0, held_from_kmh_ = 0;
    bool carried_ = false;
};
