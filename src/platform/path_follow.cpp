/*
 * Follows a route of ground points and turns it into steering, a target speed and pedals.
 * PathTracker keeps the progress along the route as a segment and a distance into it; advance
 * moves that forward to the nearest point, and ahead, remaining and sharpest_corner all measure
 * from it, so advance has to run first for a new position. The free functions hold no state: a
 * point ahead feeds pursuit_steer, the distance left and the corner feed planned_speed, and its
 * result feeds pedals_for.
 */
#include "platform/path_follow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/nav_graph.h"

namespace engine {

float heading_of(Quat rotation) {
    Vec3 f = rotation * Vec3{0, 0, 1};
    // Heading 0 faces +z and grows towards +x, the inverse of forward_of.
    return std::atan2(f.x, f.z);
}

Vec3 forward_of(float heading) {
    return {std::sin(heading), 0, std::cos(heading)};
}

PathTracker::PathTracker(std::vector<Vec3> points) : points_(std::move(points)) {}

float PathTracker::segment_length(std::size_t i) const {
    return ground_distance(points_[i], points_[i + 1]);
}

void PathTracker::advance(Vec3 p) {
    if (empty()) return;
    // Searches the current segment and the next few; the nearest projection wins, ties ahead.
    const std::size_t last = points_.size() - 2;
    float best = -1;
    std::size_t best_seg = segment_;
    float best_along = along_;
    float searched = 0;
    for (std::size_t i = segment_; i <= last; ++i) {
        Vec3 a = points_[i], b = points_[i + 1];
        Vec3 ab{b.x - a.x, 0, b.z - a.z}, ap{p.x - a.x, 0, p.z - a.z};
        float len = length(ab);
        float t = len > 0 ? std::clamp(dot(ap, ab) / (len * len), 0.0f, 1.0f) : 1.0f;
        // On the current segment the projection may not fall behind the progress already made, so
        // a vehicle pushed backwards does not undo it.
        if (i == segment_) t = std::max(t, len > 0 ? along_ / len : 1.0f);
        Vec3 q{a.x + ab.x * t, 0, a.z + ab.z * t};
        float d = std::hypot(p.x - q.x, p.z - q.z);
        if (best < 0 || d <= best) {
            best = d;
            best_seg = i;
            best_along = t * len;
        }
        searched += len;
        // The current segment and the next two are searched however long they are; beyond those
        // the search ends after 30 metres, so a later stretch of the route that passes close by
        // does not capture the progress.
        if (searched > 30 && i > segment_ + 1) break;
    }
    segment_ = best_seg;
    along_ = best_along;
    offset_ = best;
}

Vec3 PathTracker::ahead(float distance) const {
    if (points_.empty()) return {};
    if (empty()) return points_.front();
    std::size_t i = segment_;
    float into = along_ + std::max(0.0f, distance);
    while (i + 1 < points_.size()) {
        float len = segment_length(i);
        // The last segment takes whatever distance is left, and the clamp then holds the point at
        // the route's end.
        if (into <= len || i + 2 == points_.size()) {
            float t = len > 0 ? std::min(1.0f, into / len) : 1.0f;
            return lerp(points_[i], points_[i + 1], t);
        }
        into -= len;
        ++i;
    }
    return points_.back();
}

float PathTracker::remaining() const {
    if (empty()) return 0;
    float sum = -along_;
    for (std::size_t i = segment_; i + 1 < points_.size(); ++i) sum += segment_length(i);
    return std::max(0.0f, sum);
}

PathTracker::Corner PathTracker::sharpest_corner(float distance) const {
    Corner c;
    if (empty()) return c;
    float to_corner = segment_length(segment_) - along_;
    for (std::size_t i = segment_ + 1; i + 1 < points_.size() && to_corner <= distance; ++i) {
        Vec3 in = points_[i] - points_[i - 1], out = points_[i + 1] - points_[i];
        float a = std::atan2(in.x, in.z), b = std::atan2(out.x, out.z);
        // remainder wraps the difference into half a turn either way: from 170 to -170 degrees is
        // a turn of 20, not 340.
        float turn = std::fabs(std::remainder(b - a, 2 * std::numbers::pi_v<float>));
        // Very short segments (a projection next to a node) count as part of their corner.
        if (turn > c.angle && segment_length(i) > 0.01f && segment_length(i - 1) > 0.01f) {
            c.angle = turn;
            c.distance = std::max(0.0f, to_corner);
        }
        to_corner += segment_length(i);
    }
    return c;
}

float pursuit_steer(Vec3 position, float heading, Vec3 target, float wheelbase,
                    float max_steer_radians) {
    Vec3 d{target.x - position.x, 0, target.z - position.z};
    Vec3 fwd = forward_of(heading);
    Vec3 right{std::cos(heading), 0, -std::sin(heading)};
    float lateral = dot(d, right), along = dot(d, fwd);
    if (max_steer_radians <= 0) return 0;
    // A target level with the vehicle or behind it gets full lock towards its side.
    if (along <= 0) return lateral >= 0 ? 1.0f : -1.0f;
    float dist2 = lateral * lateral + along * along;
    if (dist2 < 1e-6f) return 0;
    // Curvature of the circle that leaves along the heading and passes through the target. A
    // target 1 to the right and 10 ahead gives 2 / 101, about 0.02; with a wheelbase of 5.8 that
    // is 0.114 radians, or 0.19 of a 0.6 lock.
    float curvature = 2 * lateral / dist2;
    float angle = std::atan(wheelbase * curvature);
    return std::clamp(angle / max_steer_radians, -1.0f, 1.0f);
}

float planned_speed(const SpeedLimits& limits, float remaining, PathTracker::Corner corner) {
    float v = limits.cruise;
    // Stopping: v^2 = v_end^2 + 2 a d.
    auto reach = [&](float v_end, float d) {
        // The highest speed now that still allows braking to v_end within d.
        return std::sqrt(v_end * v_end + 2 * limits.deceleration * std::max(0.0f, d));
    };
    v = std::min(v, reach(limits.arrive, remaining));
    if (corner.angle > 0.05f) {
        // Sharper corners are taken slower; a right angle at `corner` speed.
        float share = std::clamp(corner.angle / (std::numbers::pi_v<float> / 2), 0.0f, 2.0f);
        float through = limits.cruise - (limits.cruise - limits.corner) * std::min(1.0f, share);
        // Past a right angle the speed keeps falling: 135 degrees gives 0.75 of the corner speed
        // and a full reversal 0.5, subject to the floor below.
        if (share > 1) through = limits.corner * (1.5f - 0.5f * share);
        through = std::max(through, 1.5f);
        v = std::min(v, reach(through, corner.distance));
    }
    return v;
}

Pedals pedals_for(float speed, float target) {
    Pedals p;
    float error = target - speed;
    if (target <= 0.05f) {
        // Stopping: firm brake while rolling, nothing once stopped (a held brake at a standstill
        // would engage reverse).
        p.brake = speed > 0.1f ? std::clamp(0.3f + 0.3f * speed, 0.0f, 1.0f) : 0.0f;
    } else if (error >= 0) {
        p.throttle = std::clamp(0.25f + 0.35f * error, 0.0f, 1.0f);
    } else if (error < -0.3f) {
        p.brake = std::clamp(-0.8f * error, 0.0f, 1.0f);
    }
    return p;
}

}  // namespace engine
