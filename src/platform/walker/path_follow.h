#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/math.h"

namespace engine {

// Headings are yaw angles in radians on the ground: 0 faces +z, a positive angle turns towards
// +x (to the right, seen from above). Steering follows the same sign: positive steers right.
float heading_of(Quat rotation);
Vec3 forward_of(float heading);

// Progress along a polyline on the ground: where a follower is, what lies a little ahead, how far
// remains and how sharp the next corner is. Progress only moves forward, so a path that passes
// near itself does not make the follower jump.
class PathTracker {
  public:
    PathTracker() = default;
    explicit PathTracker(std::vector<Vec3> points) : PathTracker(std::move(points), 0) {}
    // The same with every corner rounded into an arc of `turn_radius` metres (tighter where the
    // straight legs either side are too short for it), drawn as short straight pieces: the line
    // of a vehicle that cannot turn tighter than that, turning in before the corner rather than
    // at it. An arc still counts as one corner, from where it starts, for sharpest_corner,
    // and as tight until most of it is behind.
    PathTracker(std::vector<Vec3> points, float turn_radius);

    const std::vector<Vec3>& points() const { return points_; }
    // The path goes on from its end along `more` (which starts at the end), its corners rounded
    // to `turn_radius` as the constructor does; the part already planned, and the progress on
    // it, stay as they are.
    void extend(const std::vector<Vec3>& more, float turn_radius);
    bool empty() const { return points_.size() < 2; }
    // Moves the progress to the point of the path nearest to `p` (looking a few segments ahead).
    void advance(Vec3 p);
    // The point `distance` metres further along the path than the progress (the end, at most).
    Vec3 ahead(float distance) const;
    // Metres left from the progress to the end.
    float remaining() const;
    // The largest change of direction (radians, 0 to pi) at the corners within `distance` metres
    // ahead of the progress, with the distance to that corner.
    struct Corner {
        float angle = 0;
        float distance = 0;
    };
    Corner sharpest_corner(float distance) const;
    std::size_t segment() const { return segment_; }
    // Metres from the follower to the progress point, as last advanced: how far off the path
    // it is.
    float offset() const { return offset_; }

  private:
    // A corner of the path as it was given: the points its turn runs between (one point for a
    // sharp corner) and how far it turns, in radians.
    struct Bend {
        std::size_t first = 0, last = 0;
        float angle = 0;
    };
    float segment_length(std::size_t i) const;
    std::vector<Vec3> points_;
    std::vector<float> at_;  // metres along the path to each point
    std::vector<Bend> bends_;
    std::size_t segment_ = 0;
    float along_ = 0;  // metres into the current segment
    float offset_ = 0;
};

// Pure pursuit: the steering (-1 full left .. 1 full right) that puts a car with this wheelbase
// and steering lock on an arc through `target`. A target behind gives full lock towards it.
float pursuit_steer(Vec3 position, float heading, Vec3 target, float wheelbase,
                    float max_steer_radians);

// The speed (m/s) to hold now so that the car can still stop at the end (`remaining` metres away)
// and take the corner ahead, braking at `deceleration` m/s^2.
struct SpeedLimits {
    float cruise = 12;          // m/s on a straight
    float corner = 4;           // m/s through a right-angle corner
    float deceleration = 2.5f;  // m/s^2 the planner counts on when braking
    float arrive = 0;           // m/s at the end
};
float planned_speed(const SpeedLimits& limits, float remaining, PathTracker::Corner corner);

// Pedals that bring `speed` to `target` (both m/s, forward positive): throttle 0..1, brake 0..1.
struct Pedals {
    float throttle = 0;
    float brake = 0;
};
Pedals pedals_for(float speed, float target);

}  // namespace engine
