// The autopilot's driving on a simple bus model: the route, the stop at the goal, backing out.
#include "platform/vehicle/drive_pilot.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// A kinematic bicycle with the bus's pedal rules: the brake pedal reverses after 0.3 s at a
// standstill. `wall_z`: a wall across the road the model cannot pass.
struct BusModel {
    Vec3 position;
    float heading = 0, speed = 0, held = 0;
    bool reverse = false;
    float wall_z = 1e9f;
    void step(const DriveInput& in, float dt) {
        held = (std::fabs(speed) < 0.3f && in.brake > 0.5f) ? held + dt : 0;
        if (held > 0.3f) reverse = true;
        if (in.brake == 0) reverse = false;
        float accel = in.throttle * 2.5f;
        if (reverse)
            accel -= in.brake * 1.5f;
        else if (speed > 0)
            accel -= in.brake * 6;
        if (speed < 0 && in.throttle > 0) accel += 4;
        speed += accel * dt;
        if (!reverse && in.brake > 0 && speed < 0) speed = 0;
        heading += speed / 5.8f * std::tan(in.steer * 0.5f) * dt;
        Vec3 next = position + forward_of(heading) * (speed * dt);
        if (next.z > wall_z - 5 && speed > 0) {
            speed = 0;  // nose against the wall
            return;
        }
        position = next;
    }
    PilotView view() const { return {position, heading, speed, 5.8f, 0.5f, -1}; }
};

NavGraph two_turns() {
    NavGraph g;
    int a = g.add_node({0, 0, 0}), b = g.add_node({0, 0, 80}), c = g.add_node({60, 0, 80}),
        d = g.add_node({60, 0, 160});
    g.connect(a, b);
    g.connect(b, c);
    g.connect(c, d);
    return g;
}

TEST(DrivePilot, DrivesTheRouteAndStopsWithinReachOfTheGoal) {
    DrivePilot pilot;
    BusModel bus{{0, 0, 1}};
    Vec3 goal{60, 0, 150};
    ASSERT_TRUE(pilot.plan(two_turns(), bus.position, goal));
    int steps = 0;
    while (!pilot.done() && steps++ < 50 * 120) bus.step(pilot.step(bus.view(), 0.02f), 0.02f);
    EXPECT_TRUE(pilot.done());
    EXPECT_LE(ground_distance(bus.position, goal), pilot.arrive_radius);
    EXPECT_LT(std::fabs(bus.speed), 0.3f);
    EXPECT_EQ(pilot.step(bus.view(), 0.02f), DriveInput{});  // done: hands off
}

TEST(DrivePilot, WithNoRoadsItHeadsStraightForTheGoal) {
    DrivePilot pilot;
    BusModel bus{{0, 0, 0}};
    EXPECT_FALSE(pilot.plan(NavGraph{}, bus.position, {30, 0, 30}));
    for (int i = 0; i < 50 * 60 && !pilot.done(); ++i)
        bus.step(pilot.step(bus.view(), 0.02f), 0.02f);
    EXPECT_TRUE(pilot.done());
}

TEST(DrivePilot, BacksOutWhenStuckAndStopsForWhatIsAhead) {
    DrivePilot pilot;
    BusModel bus{{0, 0, 0}};
    bus.wall_z = 20;  // the nose meets it at z = 15
    pilot.plan(NavGraph{}, bus.position, {0, 0, 60});
    bool reversed = false, pressed_on = false;
    for (int i = 0; i < 50 * 12; ++i) {
        bus.step(pilot.step(bus.view(), 0.02f), 0.02f);
        reversed = reversed || bus.speed < -0.5f;
        pressed_on = pressed_on || (reversed && bus.speed > 0.5f);
    }
    EXPECT_TRUE(reversed);
    EXPECT_TRUE(pressed_on);  // and then tried again

    // Something solid 10 m ahead: the pilot holds short of it, pedals off once stopped.
    DrivePilot wary;
    BusModel b2{{0, 0, 0}};
    wary.plan(NavGraph{}, b2.position, {0, 0, 100});
    for (int i = 0; i < 50 * 20; ++i) {
        PilotView v = b2.view();
        v.gap_ahead = 40 - b2.position.z;
        DriveInput in = wary.step(v, 0.02f);
        b2.step(in, 0.02f);
    }
    EXPECT_LT(b2.position.z, 40);
    EXPECT_GT(b2.position.z, 30);
    EXPECT_LT(std::fabs(b2.speed), 0.3f);
}

// Nose to something that does not move off: a wall (scenery) soon, a car that waits for the bus
// only after a fair wait; then the pilot backs off to make room.
TEST(DrivePilot, BacksOffWhatStaysInTheWaySoonerForAWallThanForACar) {
    for (bool scenery : {true, false}) {
        SCOPED_TRACE(scenery ? "wall" : "car");
        DrivePilot pilot;
        BusModel bus{{0, 0, 0}};
        pilot.plan(NavGraph{}, bus.position, {0, 0, 100});
        float stood_at = -1, reversed_at = -1;
        for (int i = 0; i < 50 * 30 && reversed_at < 0; ++i) {
            float t = static_cast<float>(i) * 0.02f;
            PilotView v = bus.view();
            v.gap_ahead = std::max(0.0f, 30 - bus.position.z);
            v.scenery_ahead = scenery;
            bus.step(pilot.step(v, 0.02f), 0.02f);
            if (stood_at < 0 && bus.position.z > 20 && std::fabs(bus.speed) < 0.3f) stood_at = t;
            if (bus.speed < -0.3f) reversed_at = t;
        }
        ASSERT_GE(stood_at, 0);
        ASSERT_GE(reversed_at, 0);
        if (scenery)
            EXPECT_LT(reversed_at - stood_at, 4);
        else
            EXPECT_GT(reversed_at - stood_at, 6);
    }
}

}  // namespace

namespace {

// Put down far from its route with a block between it and the route, the pilot plans again from
// there (once) and gets to the goal; in the open it just steers back; nose to a wall that never
// clears, it plans again after backing out twice to no avail.
TEST(DrivePilot, PlansAgainWhenKnockedOffItsRouteOrBackingOutGetsNowhere) {
    // A block west of the route's first road (x = 0), between it and a street at x = -30.
    auto through_block = [](Vec3 a, Vec3 b) {
        for (int i = 0; i <= 20; ++i) {
            Vec3 p = lerp(a, b, static_cast<float>(i) / 20);
            if (p.x > -25 && p.x < -5 && p.z > -10 && p.z < 75) return true;
        }
        return false;
    };
    NavGraph roads = two_turns();
    int west = roads.add_node({-30, 0, 0}), north_west = roads.add_node({-30, 0, 80});
    roads.connect(west, north_west);
    roads.connect(north_west, 1);
    for (bool walled_off : {true, false}) {
        SCOPED_TRACE(walled_off ? "a block in the way" : "open ground");
        DrivePilot pilot;
        BusModel bus{{0, 0, 1}};
        const Vec3 goal{60, 0, 150};
        ASSERT_TRUE(pilot.plan(roads, bus.position, goal));
        for (int i = 0; i < 50 * 4; ++i) bus.step(pilot.step(bus.view(), 0.02f), 0.02f);
        EXPECT_EQ(pilot.replans(), 0);  // on its way, as planned
        bus.position.x -= 30;
        int steps = 0;
        bool crossed = false;
        while (!pilot.done() && steps++ < 50 * 120) {
            PilotView v = bus.view();
            v.aim_blocked = walled_off && through_block(bus.position, pilot.aim());
            Vec3 was = bus.position;
            bus.step(pilot.step(v, 0.02f), 0.02f);
            crossed = crossed || (walled_off && through_block(was, bus.position));
        }
        EXPECT_TRUE(pilot.done());
        EXPECT_LE(ground_distance(bus.position, goal), pilot.arrive_radius);
        EXPECT_EQ(pilot.replans(), walled_off ? 1 : 0);
        EXPECT_FALSE(crossed);
    }

    DrivePilot walled;
    BusModel b2{{0, 0, 0}};
    b2.wall_z = 20;
    walled.plan(NavGraph{}, b2.position, {0, 0, 60});
    for (int i = 0; i < 50 * 30; ++i) b2.step(walled.step(b2.view(), 0.02f), 0.02f);
    EXPECT_GE(walled.replans(), 1);
    EXPECT_FALSE(walled.done());
}

}  // namespace

namespace {

// A checkpoint is driven through: the pilot does not brake to a stop for it and lets go within
// reach of it, still rolling; any other goal it stops at.
TEST(DrivePilot, DrivesThroughAPassThroughGoalAndStopsAtAnyOther) {
    for (bool through : {true, false}) {
        SCOPED_TRACE(through ? "checkpoint" : "stop");
        DrivePilot pilot;
        pilot.pass_through = through;
        BusModel bus{{0, 0, 0}};
        const Vec3 goal{0, 0, 80};
        pilot.plan(NavGraph{}, bus.position, goal);
        int steps = 0;
        while (!pilot.done() && steps++ < 50 * 60) bus.step(pilot.step(bus.view(), 0.02f), 0.02f);
        EXPECT_TRUE(pilot.done());
        EXPECT_LE(ground_distance(bus.position, goal), pilot.arrive_radius);
        if (through)
            EXPECT_GT(bus.speed, 5);
        else
            EXPECT_LT(std::fabs(bus.speed), 0.3f);
    }
}

}  // namespace

namespace {

// A long bus standing in a junction's middle, facing along one street, sets off into the
// crossing street on its right: its lock narrows with speed as a bus's does, and a block's
// corner stands just past the far side of the crossing street. It comes round in one go,
// without touching the block.
TEST(DrivePilot, ALongBusSwingsRoundFromAJunctionsMiddleInOneGo) {
    struct LongBus {
        Vec3 position;
        float heading = 0, speed = 0;
        bool touched = false;
        float lock() const {  // radians at full lock: 34 degrees standing, 7 from 70 km/h
            return (34 - 27 * std::min(1.0f, std::fabs(speed) * 3.6f / 70)) * 3.14159f / 180;
        }
        // The block: everything east of x = 16.5 and south of z = -12.
        bool in_block(Vec3 p) const { return p.x > 16.5f && p.z < -12; }
        void step(const DriveInput& in, float dt) {
            speed += (in.throttle * 2.5f - (speed > 0 ? in.brake * 6 : 0)) * dt;
            speed = std::max(speed, 0.0f);
            heading += speed / 7.5f * std::tan(in.steer * lock()) * dt;
            position = position + forward_of(heading) * (speed * dt);
            const Vec3 f = forward_of(heading), r{f.z, 0, -f.x};
            for (float along : {-6.5f, 0.0f, 6.5f})
                for (float side : {-1.25f, 1.25f})
                    if (in_block(position + f * along + r * side)) touched = true;
        }
        PilotView view() const { return {position, heading, speed, 7.5f, lock(), -1}; }
    };
    NavGraph roads;
    const int middle = roads.add_node({0, 0, 0});
    roads.connect(middle, roads.add_node({0, 0, -120}));
    roads.connect(middle, roads.add_node({120, 0, 0}));
    DrivePilot pilot;
    pilot.swing_speed = 2;
    LongBus bus{{0, 0, 0}, 3.14159f / 2};  // facing east; the goal is down the street south
    const Vec3 goal{0, 0, -80};
    ASSERT_TRUE(pilot.plan(roads, bus.position, goal));
    for (int steps = 0; !pilot.done() && steps < 50 * 120; ++steps) {
        bus.step(pilot.step(bus.view(), 0.02f), 0.02f);
    }
    EXPECT_TRUE(pilot.done());
    EXPECT_FALSE(bus.touched) << "swung wide into the block";
}

}  // namespace

namespace {

// Nose to a wall with a car standing close behind: the back-out stops with room to spare
// instead of reversing on towards the car (on the old pilot it backed to within 0.8 m).
TEST(DrivePilot, BacksOutNoFurtherThanWhatStandsBehindAllows) {
    DrivePilot pilot;
    BusModel bus{{0, 0, 0}};
    bus.wall_z = 10;                    // its nose (5 m ahead of its middle) stops at z = 5
    const float car_front = -5 - 1.6f;  // 1.6 m behind its rear bumper
    pilot.plan(NavGraph{}, bus.position, {0, 0, 60});
    float closest = 1e9f;
    for (int steps = 0; steps < 50 * 30; ++steps) {
        PilotView view = bus.view();
        const float rear = bus.position.z - 5;
        view.gap_ahead = bus.wall_z - 5 - bus.position.z;
        view.scenery_ahead = true;
        if (rear - car_front < 6) view.gap_behind = rear - car_front;
        bus.step(pilot.step(view, 0.02f), 0.02f);
        closest = std::min(closest, bus.position.z - 5 - car_front);
    }
    EXPECT_GE(pilot.back_outs(), 1);
    EXPECT_GT(closest, 0.9f) << "reversed on towards the car behind";
}

}  // namespace
