#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/math.h"

namespace engine {

// How one bus is built and how it drives. Lengths in metres, masses in kilograms, forces in
// newtons, speeds in km/h, angles in degrees. The bus faces +z with +x to its right and +y up;
// the body's origin is the centre of its box.
struct VehicleTuning {
    std::string name;
    Vec3 body_size{2.5f, 3.0f, 10.0f};  // width, height, length of the box
    float mass = 11000;
    float wheelbase = 5.8f;  // front axle to rear axle
    float track = 2.1f;      // left wheel to right wheel
    float wheel_radius = 0.5f;
    float ground_clearance = 0.35f;  // box bottom above the road at rest (about)
    float suspension_travel = 0.25f;
    float suspension_stiffness = 24;      // per unit of mass, as the ray-cast vehicle takes it
    float suspension_damping = 0.7f;      // share of critical damping while extending
    float suspension_compression = 0.5f;  // and while compressing
    float roll_influence = 0.15f;         // 1 leans like a rigid box, 0 never leans in a turn

    float top_speed = 80;
    float engine_force = 24000;  // at the rear wheels together
    float reverse_speed = 16;
    float reverse_force = 18000;
    float brake_force = 110000;         // all wheels together, at full pedal
    float handbrake_force = 60000;      // rear wheels together
    float handbrake_grip = 0.5f;        // rear grip while the handbrake holds
    float drag = 3.5f;                  // air drag: force = drag × speed² (m/s)
    float rolling_resistance = 0.012f;  // share of the weight
    float coast_braking = 0.15f;        // engine braking off the pedals, share of the weight

    float grip = 1.1f;       // tyre friction coefficient
    float steer_angle = 34;  // front wheels at full lock, standing
    // At speed full lock narrows so that a full-lock turn asks the tyres for this share of their
    // grip and no more: a held steering key takes a corner without spinning or sliding wide.
    float steer_grip = 0.6f;

    // Chase view of this bus (the vehicle camera's defaults for it).
    float chase_distance = 11;
    float chase_height = 3.5f;
};

// The front wheels' angle at full lock at `speed_kmh` (either way), in degrees.
inline float full_lock_degrees(const VehicleTuning& t, float speed_kmh) {
    const float v = std::abs(speed_kmh) / 3.6f;
    const float sideways = t.steer_grip * t.grip * 9.81f;  // m/s² a full-lock turn may ask
    if (v * v <= 0 || sideways <= 0) return t.steer_angle;
    const float radius = v * v / sideways;
    const float lock = std::atan(t.wheelbase / radius) * 180.0f / 3.14159265f;
    return std::min(t.steer_angle, lock);
}

}  // namespace engine
