// The autopilot's steering and speed: a simple car model follows paths to their end.
#include "platform/walker/path_follow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/walker/nav_graph.h"

using namespace engine;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A kinematic bicycle: enough to show the controller converges; the real bus runs the same
// controller through the vehicle's own inputs.
struct Car {
    Vec3 position;
    float heading = 0;
    float speed = 0;
    float wheelbase = 5;
    float max_steer = 0.6f;
    void step(Pedals p, float steer, float dt) {
        speed += (p.throttle * 3.0f - p.brake * 6.0f) * dt;
        speed = std::max(0.0f, speed);
        heading += speed / wheelbase * std::tan(steer * max_steer) * dt;
        position = position + forward_of(heading) * (speed * dt);
    }
};

float distance_to_path(const std::vector<Vec3>& path, Vec3 p) {
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        Vec3 a = path[i], b = path[i + 1];
        Vec3 ab = b - a, ap = p - a;
        float t = std::clamp(dot(ap, ab) / dot(ab, ab), 0.0f, 1.0f);
        best = std::min(best, ground_distance(p, lerp(a, b, t)));
    }
    return best;
}

TEST(PathFollow, HeadingsAndSteeringSigns) {
    EXPECT_NEAR(heading_of(Quat::euler(0, 90, 0)), kPi / 2, 1e-4f);
    Vec3 f = forward_of(kPi / 2);
    EXPECT_NEAR(f.x, 1, 1e-6f);
    // Facing +z, a point ahead and to the right (+x) steers right; behind-left gives full left.
    EXPECT_GT(pursuit_steer({0, 0, 0}, 0, {3, 0, 10}, 5, 0.6f), 0);
    EXPECT_FLOAT_EQ(pursuit_steer({0, 0, 0}, 0, {-3, 0, -10}, 5, 0.6f), -1);
    EXPECT_FLOAT_EQ(pursuit_steer({0, 0, 0}, 0, {0, 0, 10}, 5, 0.6f), 0);
}

TEST(PathFollow, TrackerMeasuresWhatIsLeftAndTheCornerAhead) {
    PathTracker t({{0, 0, 0}, {0, 0, 50}, {50, 0, 50}});
    t.advance({1, 0, 10});
    EXPECT_NEAR(t.remaining(), 90, 1e-3f);
    Vec3 a = t.ahead(45);
    EXPECT_NEAR(a.x, 5, 1e-3f);
    EXPECT_NEAR(a.z, 50, 1e-3f);
    auto c = t.sharpest_corner(60);
    EXPECT_NEAR(c.angle, kPi / 2, 1e-3f);
    EXPECT_NEAR(c.distance, 40, 1e-3f);
    EXPECT_EQ(t.sharpest_corner(20).angle, 0);  // beyond the look
    t.advance({0, 0, 5});                       // progress never goes back
    EXPECT_NEAR(t.remaining(), 90, 1e-3f);
}

// The largest change of direction between two legs of a polyline, in radians.
float sharpest_turn(const std::vector<Vec3>& p) {
    float worst = 0;
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        Vec3 in = p[i] - p[i - 1], out = p[i + 1] - p[i];
        float turn = std::remainder(std::atan2(out.x, out.z) - std::atan2(in.x, in.z), 2 * kPi);
        worst = std::max(worst, std::fabs(turn));
    }
    return worst;
}

TEST(PathFollow, RoundedCornersTurnInEarlyOnArcsAndStillCountAsOneCorner) {
    // A leg of 60 m up +z to a corner at (0, 60), then on at `turn` for `after` metres.
    struct Case {
        const char* what;
        float turn;     // radians, positive to the right
        float after;    // metres of the leg after the corner
        float tangent;  // metres before the corner where the arc begins
    };
    const float r = 10;
    const Case cases[] = {
        {"right angle to the right", kPi / 2, 50, r},
        {"right angle to the left", -kPi / 2, 50, r},
        {"gentle bend", kPi / 6, 50, r * std::tan(kPi / 12)},
        {"short leg after: the arc only takes what there is", kPi / 2, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 corner{0, 0, 60};
        const Vec3 end = corner + forward_of(c.turn) * c.after;
        PathTracker sharp({{0, 0, 0}, corner, end});
        PathTracker round({{0, 0, 0}, corner, end}, r);
        const auto& p = round.points();
        // Same ends; smooth between them (no change of direction sharper than a piece of arc).
        EXPECT_NEAR(ground_distance(p.front(), {0, 0, 0}), 0, 1e-4f);
        EXPECT_NEAR(ground_distance(p.back(), end), 0, 1e-3f);
        EXPECT_LT(sharpest_turn(p), 0.2f);
        // It leaves the first leg `tangent` metres before the corner.
        EXPECT_NEAR(p[1].z, 60 - c.tangent, 1e-3f);
        EXPECT_NEAR(p[1].x, 0, 1e-4f);
        // On the inside of the corner, by as much as an arc of that size sits inside it.
        const float radius = c.tangent / std::tan(std::fabs(c.turn) / 2);
        const float inside = radius / std::cos(c.turn / 2) - radius;
        float nearest = 1e9f;
        for (Vec3 q : p) nearest = std::min(nearest, ground_distance(q, corner));
        EXPECT_NEAR(nearest, inside, 0.05f * radius);
        // The speed planner sees one corner of the whole turn where the arc begins.
        const auto seen = round.sharpest_corner(80);
        EXPECT_NEAR(seen.angle, std::fabs(c.turn), 1e-3f);
        EXPECT_NEAR(seen.distance, 60 - c.tangent, 1e-3f);
        EXPECT_NEAR(sharp.sharpest_corner(80).angle, seen.angle, 1e-3f);
        // Halfway round the arc it is still in that corner, as tight as ever; near its end,
        // the corner eases off.
        round.advance(p[p.size() / 2]);
        EXPECT_NEAR(round.sharpest_corner(5).angle, std::fabs(c.turn), 1e-3f);
        EXPECT_EQ(round.sharpest_corner(5).distance, 0);
        round.advance(p[p.size() - 2]);
        EXPECT_LT(round.sharpest_corner(5).angle, 0.5f * std::fabs(c.turn));
    }
}

TEST(PathFollow, ExtendingAPathKeepsItsProgressAndRoundsTheJoin) {
    PathTracker path({{0, 0, 0}, {0, 0, 50}}, 10);
    path.advance({0.5f, 0, 30});
    ASSERT_NEAR(path.remaining(), 20, 1e-3f);
    path.extend({{0, 0, 50}, {50, 0, 50}}, 10);
    // Where it is on the path has not moved; what is left now runs round the new corner.
    Vec3 here = path.ahead(0);
    EXPECT_NEAR(here.z, 30, 1e-3f);
    EXPECT_NEAR(here.x, 0, 1e-4f);
    EXPECT_GT(path.remaining(), 60);
    EXPECT_LT(path.remaining(), 100);
    EXPECT_NEAR(path.sharpest_corner(50).angle, kPi / 2, 1e-3f);
    EXPECT_NEAR(path.sharpest_corner(50).distance, 10, 1e-3f);  // the arc begins 10 m short
    EXPECT_LT(sharpest_turn(path.points()), 0.2f);
    EXPECT_NEAR(ground_distance(path.points().back(), {50, 0, 50}), 0, 1e-3f);
}

TEST(PathFollow, PlannedSpeedSlowsForCornersAndTheEnd) {
    SpeedLimits l;
    EXPECT_FLOAT_EQ(planned_speed(l, 500, {}), l.cruise);
    EXPECT_NEAR(planned_speed(l, 0, {}), 0, 1e-6f);
    EXPECT_LT(planned_speed(l, 500, {kPi / 2, 1}), l.corner + 1);
    EXPECT_LT(planned_speed(l, 500, {kPi / 2, 5}), planned_speed(l, 500, {kPi / 2, 30}));
    Pedals hold = pedals_for(5, 5);
    EXPECT_GT(hold.throttle, 0);
    EXPECT_EQ(hold.brake, 0);
    Pedals slow = pedals_for(10, 2);
    EXPECT_EQ(slow.throttle, 0);
    EXPECT_GT(slow.brake, 0);
    EXPECT_EQ(pedals_for(0, 0).throttle, 0);  // stopped at the end: no creeping on
}

// Drives the model along a route of the road graph: two turns, to a stop near the goal.
TEST(PathFollow, CarModelDrivesACourseWithTwoTurnsToItsEnd) {
    NavGraph roads;
    int a = roads.add_node({0, 0, 0});
    int b = roads.add_node({0, 0, 80});
    int c = roads.add_node({60, 0, 80});
    int d = roads.add_node({60, 0, 160});
    roads.connect(a, b);
    roads.connect(b, c);
    roads.connect(c, d);
    Vec3 goal{60, 0, 150};
    PathTracker path(roads.route({0, 0, 2}, goal));
    Car car{{0, 0, 2}};
    SpeedLimits limits;
    float worst = 0;
    int steps = 0;
    for (; steps < 60 * 50; ++steps) {
        path.advance(car.position);
        float look = std::clamp(car.speed * 1.2f, 5.0f, 14.0f);
        float steer = pursuit_steer(car.position, car.heading, path.ahead(look), car.wheelbase,
                                    car.max_steer);
        float target = planned_speed(limits, path.remaining(), path.sharpest_corner(30));
        car.step(pedals_for(car.speed, target), steer, 0.02f);
        worst = std::max(worst, distance_to_path(path.points(), car.position));
        if (ground_distance(car.position, goal) < 2 && car.speed < 0.5f) break;
    }
    EXPECT_LT(ground_distance(car.position, goal), 2.0f);
    EXPECT_LT(car.speed, 0.5f);
    EXPECT_LT(worst, 3.5f);         // stays in its lane through the corners
    EXPECT_LT(steps, 60 * 50 - 1);  // and gets there
}

}  // namespace
