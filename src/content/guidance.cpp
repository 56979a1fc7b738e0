#include "content/guidance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/scene.h"
#include "platform/walker/nav_agent.h"
#include "platform/walker/road_network.h"

namespace content {

namespace {

constexpr float kPassed = 8;         // metres: a corner this near is being taken, look past it
constexpr float kBend = 25;          // degrees: less than this along a road is no turn
constexpr float kStraightTurn = 35;  // degrees: less than this at a junction is straight on
constexpr float kUTurn = 150;        // degrees: more than this is a U-turn
constexpr float kDegrees = 57.29578f;
constexpr float kJoinAhead = 12;  // metres ahead, past its offset, where the bus joins its road
constexpr float kAcross = 15;     // metres a road across the bus's heading counts as farther
constexpr float kWalkerRadius = 0.4f;  // the driver on foot, as the way round buildings keeps

// Signed angle (degrees, right positive) from `in` to `out` on the ground plane.
float bend(engine::Vec3 in, engine::Vec3 out) {
    const float a = std::atan2(in.x, in.z), b = std::atan2(out.x, out.z);
    float d = (b - a) * kDegrees;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}

// The corners of a polyline: its ends and the points where it turns.
std::vector<engine::Vec3> corners_of(const std::vector<engine::Vec3>& line) {
    std::vector<engine::Vec3> out;
    for (const engine::Vec3& p : line) {
        if (!out.empty() && engine::ground_distance(out.back(), p) < 0.5f) continue;
        // A point the line runs straight on through is no corner.
        if (out.size() >= 2 &&
            std::abs(bend(out.back() - out[out.size() - 2], p - out.back())) < kBend)
            out.back() = p;
        else
            out.push_back(p);
    }
    return out;
}

// The point of the road the bus drives along: the nearest edge, an edge across where the bus
// faces counting as up to kAcross metres farther. Beside a junction the cross street's middle
// is often nearer than the bus's own road's; joining there would send the bus back to the
// junction's middle for a goal straight ahead.
std::optional<engine::Vec3> road_point(const engine::NavGraph& roads, engine::Vec3 p,
                                       engine::Vec3 facing) {
    facing.y = 0;
    const float facing_length = std::sqrt(engine::dot(facing, facing));
    std::optional<engine::Vec3> best;
    float best_score = std::numeric_limits<float>::max();
    for (int a = 0; a < roads.size(); ++a)
        for (int b : roads.next(a)) {
            const engine::Vec3 pa = roads.position(a);
            engine::Vec3 ab = roads.position(b) - pa, ap = p - pa;
            ab.y = 0;
            ap.y = 0;
            const float length2 = engine::dot(ab, ab);
            const float t =
                length2 > 0 ? std::clamp(engine::dot(ap, ab) / length2, 0.0f, 1.0f) : 0.0f;
            const engine::Vec3 q = engine::lerp(pa, roads.position(b), t);
            float across = 0;  // |sin| of the angle between the edge and the heading
            if (facing_length > 0 && length2 > 0)
                across = std::abs(ab.x * facing.z - ab.z * facing.x) /
                         (std::sqrt(length2) * facing_length);
            const float score = engine::ground_distance(p, q) + kAcross * across;
            if (score < best_score - 1e-6f) {
                best_score = score;
                best = q;
            }
        }
    return best;
}

// The polyline from the first point where it leaves the circle of `reach` around `centre` on
// (its end when it stays inside): where a driver at the centre looking that far ahead aims.
std::vector<engine::Vec3> on_from(const std::vector<engine::Vec3>& line, engine::Vec3 centre,
                                  float reach) {
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (engine::ground_distance(centre, line[i]) < reach) continue;
        // Where the leg from line[i - 1] (inside) to line[i] (outside) crosses the circle.
        const engine::Vec3 a = line[i - 1];
        const float dx = line[i].x - a.x, dz = line[i].z - a.z;
        const float fx = a.x - centre.x, fz = a.z - centre.z;
        const float dd = dx * dx + dz * dz, fd = fx * dx + fz * dz;
        const float ff = fx * fx + fz * fz - reach * reach;
        const float t =
            dd > 0
                ? std::clamp((-fd + std::sqrt(std::max(0.0f, fd * fd - dd * ff))) / dd, 0.0f, 1.0f)
                : 1.0f;
        std::vector<engine::Vec3> out{engine::lerp(a, line[i], t)};
        out.insert(out.end(), line.begin() + static_cast<std::ptrdiff_t>(i), line.end());
        return out;
    }
    return {line.back()};
}

}  // namespace

const char* turn_words(Turn turn) {
    switch (turn) {
        case Turn::Left:
            return "Left";
        case Turn::Right:
            return "Right";
        case Turn::UTurn:
            return "U-turn";
        case Turn::Straight:
            break;
    }
    return "Straight on";
}

Turn turn_between(engine::Vec3 in, engine::Vec3 out) {
    const float d = bend(in, out);
    if (std::abs(d) > kUTurn) return Turn::UTurn;
    if (std::abs(d) < kStraightTurn) return Turn::Straight;
    return d > 0 ? Turn::Right : Turn::Left;
}

std::vector<engine::Vec3> WayFinder::walk(engine::Scene& scene, engine::Vec3 from,
                                          engine::Vec3 goal) {
    const engine::NavGrid& ground = scene.system<engine::NavSurface>().grid(kWalkerRadius);
    if (ground.clear_line(from, goal)) {
        walk_.clear();
        return {from, goal};
    }
    // The way found before holds while its next corner is in sight and the goal stays; corners
    // already in sight past it are taken straight.
    const bool holds = !walk_.empty() && engine::ground_distance(walk_.back(), goal) < 1 &&
                       ground.clear_line(from, walk_.front());
    if (!holds) {
        walk_ = ground.find_path(from, goal);
        if (!walk_.empty()) walk_.erase(walk_.begin());  // where the walk started
    }
    while (walk_.size() > 1 && ground.clear_line(from, walk_[1])) walk_.erase(walk_.begin());
    if (walk_.empty()) return {from, goal};
    std::vector<engine::Vec3> line{from};
    line.insert(line.end(), walk_.begin(), walk_.end());
    line.back() = goal;
    return line;
}

Way WayFinder::find(engine::Scene& scene, engine::Vec3 from, engine::Vec3 goal, bool on_foot,
                    engine::Vec3 facing) {
    // The roads are read again for each new goal: a level's environment (the city, the parking
    // ground) comes on with it.
    if (&scene != scene_ || !read_for_ || engine::ground_distance(*read_for_, goal) > 1) {
        scene_ = &scene;
        read_for_ = goal;
        roads_ = engine::scene_roads(scene);
    }
    Way way;
    if (!on_foot && roads_.size() > 0)
        if (std::optional<engine::Vec3> join = road_point(roads_, from, facing)) {
            std::vector<engine::Vec3> road = roads_.route(*join, goal);
            // A goal beside its road (a stop at the kerb) is made for from along the road, not
            // by a step across at the end, which would read as a turn.
            if (road.size() > 2 && engine::ground_distance(road[road.size() - 2], goal) < kPassed)
                road.erase(road.end() - 2);
            if (!road.empty()) {
                // The arrow points at the road a little ahead, the farther the more the bus is off
                // its middle, so it sends the bus on, slanting back onto its road. The turns it
                // names are the road's own, at its junctions, not the slant onto the road.
                const float off = engine::ground_distance(from, *join);
                std::vector<engine::Vec3> ahead = corners_of(on_from(road, from, kJoinAhead + off));
                std::vector<engine::Vec3> line{from};
                line.insert(line.end(), ahead.begin(), ahead.end());
                way.route = corners_of(line);
                way.toward = way.route.size() > 1 ? way.route[1] : goal;
                for (std::size_t i = 1; i < way.route.size(); ++i)
                    way.to_goal += engine::ground_distance(way.route[i - 1], way.route[i]);
                if (ahead.size() > 2) {
                    way.turn = turn_between(ahead[1] - ahead[0], ahead[2] - ahead[1]);
                    way.to_turn = engine::ground_distance(from, ahead[0]) +
                                  engine::ground_distance(ahead[0], ahead[1]);
                } else {
                    way.to_turn = engine::ground_distance(from, way.toward);
                }
                return way;
            }
        }
    // On foot round the buildings; with no roads, straight there.
    way.route = on_foot ? walk(scene, from, goal) : std::vector<engine::Vec3>{from, goal};
    way.toward = way.route.size() > 1 ? way.route[1] : goal;
    for (std::size_t i = 1; i < way.route.size(); ++i)
        way.to_goal += engine::ground_distance(way.route[i - 1], way.route[i]);
    way.to_turn = engine::ground_distance(from, way.toward);
    return way;
}

}  // namespace content
