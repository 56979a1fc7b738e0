#include "platform/walker/path_follow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/walker/nav_graph.h"

namespace engine {

float heading_of(Quat rotation) {
    Vec3 f = rotation * Vec3{0, 0, 1};
    return std::atan2(f.x, f.z);
}

Vec3 forward_of(float heading) {
    return {std::sin(heading), 0, std::cos(heading)};
}

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kStraight = 0.01f;  // radians: less turn than this is no corner
constexpr float kArcStep = 0.15f;   // radians of arc per straight piece of a rounded corner
constexpr float kArcHeld = 0.7f;    // share of an arc taken as tight as at its start

// The signed turn at point i of a polyline (positive to the right), or 0 where a neighbouring
// leg is too short to have a direction (a projection next to a node).
float turn_at(const std::vector<Vec3>& p, std::size_t i) {
    if (ground_distance(p[i - 1], p[i]) <= 0.01f || ground_distance(p[i], p[i + 1]) <= 0.01f)
        return 0;
    Vec3 in = p[i] - p[i - 1], out = p[i + 1] - p[i];
    return std::remainder(std::atan2(out.x, out.z) - std::atan2(in.x, in.z), 2 * kPi);
}

// The point `s` metres along a polyline whose points lie `along` metres along it.
Vec3 point_along(const std::vector<Vec3>& p, const std::vector<float>& along, float s) {
    std::size_t i = 1;
    while (i + 1 < p.size() && along[i] < s) ++i;
    const float len = along[i] - along[i - 1];
    return lerp(p[i - 1], p[i], len > 0 ? std::clamp((s - along[i - 1]) / len, 0.0f, 1.0f) : 1.0f);
}

}  // namespace

PathTracker::PathTracker(std::vector<Vec3> points, float turn_radius) {
    std::vector<float> along(points.size(), 0);
    for (std::size_t i = 1; i < points.size(); ++i)
        along[i] = along[i - 1] + ground_distance(points[i - 1], points[i]);
    std::vector<std::size_t> corners;
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        if (std::fabs(turn_at(points, i)) > kStraight) corners.push_back(i);

    // Metres along the given polyline of each point laid out; an arc takes the place of the
    // points within it.
    std::vector<float> laid;
    float skip_to = -1;
    auto lay = [&](Vec3 p, float s) {
        points_.push_back(p);
        laid.push_back(s);
    };
    for (std::size_t i = 0, k = 0; i < points.size(); ++i) {
        if (k >= corners.size() || corners[k] != i) {
            // The end stays, unless an arc has just ended on it.
            const bool end =
                i + 1 == points.size() && (laid.empty() || along[i] > laid.back() + 1e-3f);
            if (along[i] > skip_to || end) lay(points[i], along[i]);
            continue;
        }
        const float turn = turn_at(points, i);
        // An arc may take half of a straight leg it shares with another corner, and all of one
        // that ends the path.
        const float before = k > 0 ? (along[i] - along[corners[k - 1]]) / 2 : along[i];
        const float after = k + 1 < corners.size() ? (along[corners[k + 1]] - along[i]) / 2
                                                   : along.back() - along[i];
        ++k;
        const float half = std::fabs(turn) / 2;
        const float tangent = std::min({turn_radius * std::tan(half), before, after});
        const int pieces = static_cast<int>(std::ceil(std::fabs(turn) / kArcStep));
        if (tangent < 0.05f || half >= kPi / 2 - 0.01f) {
            bends_.push_back({points_.size(), points_.size(), std::fabs(turn)});
            lay(points[i], along[i]);
            continue;
        }
        while (!laid.empty() && laid.back() > along[i] - tangent) {
            points_.pop_back();
            laid.pop_back();
        }
        skip_to = along[i] + tangent;
        // The arc, tangent to both legs `tangent` metres from the corner, turns about a centre
        // on the inside of the corner; each piece turns the heading by the same share.
        const float radius = tangent / std::tan(half);
        const Vec3 enter = point_along(points, along, along[i] - tangent);
        const float heading_in = std::atan2(points[i].x - enter.x, points[i].z - enter.z);
        const float side = turn > 0 ? 1.0f : -1.0f;
        const Vec3 right{std::cos(heading_in), 0, -std::sin(heading_in)};
        const Vec3 centre = enter + right * (side * radius);
        bends_.push_back(
            {points_.size(), points_.size() + static_cast<std::size_t>(pieces), std::fabs(turn)});
        lay(enter, along[i] - tangent);
        for (int p = 1; p < pieces; ++p) {
            const float h = heading_in + turn * static_cast<float>(p) / static_cast<float>(pieces);
            const Vec3 r{std::cos(h), 0, -std::sin(h)};  // to the right of heading h
            Vec3 q = centre - r * (side * radius);
            q.y = points[i].y;
            lay(q, along[i]);
        }
        lay(point_along(points, along, skip_to), skip_to);
    }
    at_.assign(points_.size(), 0);
    for (std::size_t i = 1; i < points_.size(); ++i)
        at_[i] = at_[i - 1] + ground_distance(points_[i - 1], points_[i]);
}

void PathTracker::extend(const std::vector<Vec3>& more, float turn_radius) {
    if (points_.empty() || more.empty()) return;
    // The path since its last corner (or the progress) is a straight leg, which the corner
    // joining it to `more` may round: that leg and `more` are laid out again.
    std::size_t from = segment_;
    if (!bends_.empty()) from = std::max(from, bends_.back().last);
    from = std::min(from, points_.size() - 1);
    std::vector<Vec3> tail(points_.begin() + static_cast<std::ptrdiff_t>(from), points_.end());
    for (Vec3 p : more)
        if (ground_distance(tail.back(), p) > 1e-3f) tail.push_back(p);
    const float here = at_[segment_] + along_;
    PathTracker laid(std::move(tail), turn_radius);
    points_.resize(from);
    at_.resize(from);
    const float base = from > 0 ? at_.back() + ground_distance(points_.back(), laid.points_[0]) : 0;
    for (Bend b : laid.bends_) {
        b.first += from;
        b.last += from;
        bends_.push_back(b);
    }
    for (std::size_t i = 0; i < laid.points_.size(); ++i) {
        points_.push_back(laid.points_[i]);
        at_.push_back(base + laid.at_[i]);
    }
    if (segment_ >= from) {
        // The progress lay on the leg laid out again, which keeps its line up to where a new
        // arc may turn off it.
        segment_ = from;
        while (segment_ + 2 < points_.size() && at_[segment_ + 1] <= here) ++segment_;
        along_ = std::clamp(here - at_[segment_], 0.0f, segment_length(segment_));
    }
}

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
        if (i == segment_) t = std::max(t, len > 0 ? along_ / len : 1.0f);
        Vec3 q{a.x + ab.x * t, 0, a.z + ab.z * t};
        float d = std::hypot(p.x - q.x, p.z - q.z);
        if (best < 0 || d <= best) {
            best = d;
            best_seg = i;
            best_along = t * len;
        }
        searched += len;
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
    const float here = at_[segment_] + along_;
    for (const Bend& b : bends_) {
        const float start = at_[b.first], end = at_[b.last];
        float angle = b.angle;
        if (b.first == b.last) {
            if (start <= here) continue;  // behind
        } else if (end <= here) {
            continue;  // an arc behind
        } else if (here > start + (end - start) * kArcHeld) {
            // On the way out of an arc, what is left of it loosens towards the next leg.
            angle *= (end - here) / ((end - start) * (1 - kArcHeld));
        }
        if (start - here > distance) break;
        if (angle > c.angle) {
            c.angle = angle;
            c.distance = std::max(0.0f, start - here);
        }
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
    if (along <= 0) return lateral >= 0 ? 1.0f : -1.0f;
    float dist2 = lateral * lateral + along * along;
    if (dist2 < 1e-6f) return 0;
    float curvature = 2 * lateral / dist2;
    float angle = std::atan(wheelbase * curvature);
    return std::clamp(angle / max_steer_radians, -1.0f, 1.0f);
}

float planned_speed(const SpeedLimits& limits, float remaining, PathTracker::Corner corner) {
    float v = limits.cruise;
    // Stopping: v^2 = v_end^2 + 2 a d.
    auto reach = [&](float v_end, float d) {
        return std::sqrt(v_end * v_end + 2 * limits.deceleration * std::max(0.0f, d));
    };
    v = std::min(v, reach(limits.arrive, remaining));
    if (corner.angle > 0.05f) {
        // Sharper corners are taken slower; a right angle at `corner` speed.
        float share = std::clamp(corner.angle / (std::numbers::pi_v<float> / 2), 0.0f, 2.0f);
        float through = limits.cruise - (limits.cruise - limits.corner) * std::min(1.0f, share);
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
