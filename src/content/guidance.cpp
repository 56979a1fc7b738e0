#include "content/guidance.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/walker/road_network.h"

namespace content {

namespace {

constexpr float kPassed = 8;         // metres: a corner this near is being taken, look past it
constexpr float kBend = 25;          // degrees: less than this along a road is no turn
constexpr float kStraightTurn = 35;  // degrees: less than this at a junction is straight on
constexpr float kUTurn = 150;        // degrees: more than this is a U-turn
constexpr float kDegrees = 57.29578f;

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

Way WayFinder::find(const engine::Scene& scene, engine::Vec3 from, engine::Vec3 goal,
                    bool on_foot) {
    // The roads are read again for each new goal: a level's environment (the city, the parking
    // ground) comes on with it.
    if (&scene != scene_ || !read_for_ || engine::ground_distance(*read_for_, goal) > 1) {
        scene_ = &scene;
        read_for_ = goal;
        roads_ = engine::scene_roads(scene);
    }
    std::vector<engine::Vec3> line;
    if (!on_foot && roads_.size() > 0) line = roads_.route(from, goal);
    if (line.empty()) line = {from, goal};
    line.front() = from;
    std::vector<engine::Vec3> route = corners_of(line);
    // Corners the player is taking now are behind.
    while (route.size() > 2 && engine::ground_distance(from, route[1]) < kPassed)
        route.erase(route.begin() + 1);
    Way way;
    way.route = route;
    way.toward = route.size() > 1 ? route[1] : goal;
    way.to_turn = engine::ground_distance(from, way.toward);
    for (std::size_t i = 1; i < route.size(); ++i)
        way.to_goal += engine::ground_distance(route[i - 1], route[i]);
    if (route.size() > 2) way.turn = turn_between(route[1] - route[0], route[2] - route[1]);
    return way;
}

}  // namespace content
