// The autopilot's steering and speed: a simple car model follows paths to their end.
#include "platform/path_follow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/nav_graph.h"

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
