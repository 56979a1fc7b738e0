/*
 * Splits the bus's acceleration into forward and sideways parts, smooths both and raises peaks
 * that never come down. The first usable step after a hold only stores a velocity and the second
 * only seeds the smoothed values; peaks can grow from the third.
 */
#include "missions/ride_comfort.h"

#include <algorithm>
#include <cmath>

void RideComfort::step(engine::Vec3 velocity, engine::Vec3 forward, float dt, bool children_aboard,
                       bool held) {
    if (held) {
        // The moment the game takes hold of the bus: it stops from the speed it had.
        if (!was_held_ && children_aboard && has_last_)
            held_from_kmh_ = std::max(held_from_kmh_, engine::length(last_velocity_) * 3.6f);
        was_held_ = true;
        // Dropping both samples keeps the velocity jump across the hold out of the peaks.
        has_last_ = has_accel_ = false;
        return;
    }
    was_held_ = false;
    if (children_aboard) carried_ = true;
    // The negated test also turns away a NaN dt.
    if (!(dt > 0)) return;
    forward.y = 0;
    const float n = engine::length(forward);
    if (!(n > 0)) return;
    forward = forward * (1 / n);
    if (!has_last_) {
        last_velocity_ = velocity;
        has_last_ = true;
        return;
    }
    const engine::Vec3 a = (velocity - last_velocity_) * (1 / dt);
    last_velocity_ = velocity;
    const engine::Vec3 side{forward.z, 0, -forward.x};
    const float raw_forward = engine::dot(a, forward), raw_sideways = engine::dot(a, side);
    if (!has_accel_) {
        forward_ = raw_forward;
        sideways_ = raw_sideways;
        has_accel_ = true;
        return;
    }
    // With dt at 0.05 s, k is 0.05 / 0.30, so a sixth of the gap closes each step.
    const float k = dt / (kSmoothing + dt);
    const float new_forward = forward_ + (raw_forward - forward_) * k;
    const float new_sideways = sideways_ + (raw_sideways - sideways_) * k;
    const float jerk = std::hypot(new_forward - forward_, new_sideways - sideways_) / dt;
    forward_ = new_forward;
    sideways_ = new_sideways;
    if (!children_aboard) return;
    peak_forward_ = std::max(peak_forward_, std::abs(forward_));
    peak_sideways_ = std::max(peak_sideways_, std::abs(sideways_));
    peak_jerk_ = std::max(peak_jerk_, jerk);
}
