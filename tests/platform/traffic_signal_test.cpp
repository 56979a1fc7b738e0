// A junction's lights: their cycle over time, the stop line each approach meets, the lamps that
// show it, and traffic cars that wait at red and go at green.
#include "platform/walker/traffic_signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/walker/traffic.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

const char* name_of(SignalAspect a) {
    return a == SignalAspect::Green ? "green" : a == SignalAspect::Amber ? "amber" : "red";
}

// Green 9 s, amber 2.5 s, 1 s of red both ways: way 0 green 0-9, amber 9-11.5, red 11.5-25;
// way 1 red 0-12.5, green 12.5-21.5, amber 21.5-24, red 24-25; then again.
TEST(SignalCycle, EachWayTakesItsTurnWithBothRedBetween) {
    const SignalCycle cycle{9, 2.5f, 1, 0};
    struct Case {
        double t;
        SignalAspect way0, way1;
    };
    using A = SignalAspect;
    const Case cases[] = {
        {0, A::Green, A::Red},    {8.9, A::Green, A::Red},         {9.0, A::Amber, A::Red},
        {11.4, A::Amber, A::Red}, {11.6, A::Red, A::Red},          {12.4, A::Red, A::Red},
        {12.6, A::Red, A::Green}, {21.4, A::Red, A::Green},        {21.6, A::Red, A::Amber},
        {23.9, A::Red, A::Amber}, {24.5, A::Red, A::Red},          {25.1, A::Green, A::Red},
        {50.0, A::Green, A::Red}, {1000.0 + 10, A::Amber, A::Red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_STREQ(name_of(cycle.aspect(0, c.t)), name_of(c.way0));
        EXPECT_STREQ(name_of(cycle.aspect(1, c.t)), name_of(c.way1));
    }
    EXPECT_FLOAT_EQ(cycle.period(), 25);
}

TEST(SignalCycle, AnOffsetShiftsTheCycleAndBadTimingsLetTrafficThrough) {
    using A = SignalAspect;
    struct Case {
        SignalCycle cycle;
        double t;
        SignalAspect way0, way1;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {{9, 2.5f, 1, 12.5f}, 0, A::Red, A::Green},  // half a cycle on: the other way's turn
        {{9, 2.5f, 1, 12.5f}, 12.5, A::Green, A::Red},
        {{9, 2.5f, 1, -2}, 0.5, A::Red, A::Amber},   // an offset back, before the start
        {{9, 2.5f, 1, 0}, -0.5, A::Red, A::Red},     // before the start: the cycle's end
        {{0, 0, 0, 0}, 3, A::Green, A::Green},       // no cycle at all
        {{-5, -1, -1, 0}, 3, A::Green, A::Green},    // nothing but negative times
        {{9, 2.5f, 1, 0}, nan, A::Green, A::Green},  // a clock that is no number
        {{9, 0, 0, 0}, 9.5, A::Red, A::Green},       // no amber and no all-red
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " offset " << c.cycle.offset);
        EXPECT_STREQ(name_of(c.cycle.aspect(0, c.t)), name_of(c.way0));
        EXPECT_STREQ(name_of(c.cycle.aspect(1, c.t)), name_of(c.way1));
    }
}

// Stop only where stopping is possible at amber, always at red, never at green.
TEST(SignalCycle, DriversStopAtRedAndAtAnAmberTheyCanStopFor) {
    struct Case {
        SignalAspect aspect;
        float distance, speed;
        bool stops;
    };
    using A = SignalAspect;
    const Case cases[] = {
        {A::Green, 5, 10, false}, {A::Red, 50, 10, true},    {A::Red, 0.5f, 10, true},
        {A::Amber, 30, 10, true}, {A::Amber, 10, 10, false}, {A::Amber, 0, 0, true},
        {A::Amber, 20, 10, true},  // 10 m/s stops in exactly 20 m at 2.5 m/s^2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << name_of(c.aspect) << " " << c.distance << " m at " << c.speed << " m/s");
        EXPECT_EQ(must_stop_for(c.aspect, c.distance, c.speed, 2.5f), c.stops);
    }
}

struct Junction : ::testing::Test {
    testing_support::TestEngine e;
    Scene* scene = nullptr;
    TrafficSignal* signal = nullptr;
    std::vector<TrafficWaypoint*> points;

    // A junction at `centre`, turned `yaw` degrees, with a head on each approach facing its
    // traffic (the lamps as the city builds them: Red, Amber, Green under the head).
    void build(Scene& s, Vec3 centre, float yaw, SignalCycle cycle) {
        scene = &s;
        auto& j = s.create("Lights");
        j.set_position(centre);
        j.set_euler({0, yaw, 0});
        signal = &j.add<TrafficSignal>();
        signal->cycle = cycle;
        for (int k = 0; k < 4; ++k) {
            auto& head = s.create("Head" + std::to_string(k), &j);
            head.set_euler({0, yaw + 180 + 90 * k, 0});  // facing traffic that travels yaw + 90 k
            for (const char* lamp : {"Red", "Amber", "Green"})
                s.create(lamp, &head)
                    .add<MeshRenderer>(Mesh::box({0.3f, 0.3f, 0.1f}),
                                       Material::make("lamp", {0, 0, 0, 1}));
            signal->heads.emplace_back(&head);
        }
    }
    TrafficWaypoint& point(Vec3 at) {
        auto& o = scene->create("wp" + std::to_string(points.size()));
        o.set_position(at);
        points.push_back(&o.add<TrafficWaypoint>());
        return *points.back();
    }
    Color lamp(int head, const char* which) const {
        return signal->heads[static_cast<std::size_t>(head)]
            ->find_child(which)
            ->get<MeshRenderer>()
            ->material->color;
    }
};

// What a driver meets: the stop line of the approach it is on, heading into the junction, short
// of the line or past it; nothing from beside the road or heading across it.
TEST_F(Junction, EachApproachHasItsStopLineAcrossTheWholeRoad) {
    struct Case {
        const char* what;
        float yaw;      // the junction's
        Vec3 at;        // the driver's point, from the junction's centre
        float heading;  // the driver's, in degrees (0: north)
        bool meets;
        int way;
        float distance;
    };
    const Case cases[] = {
        {"from the south, right lane", 0, {5, 0, -40}, 0, true, 0, 27},
        {"from the south, on the middle line", 0, {0, 0, -40}, 0, true, 0, 27},
        {"from the south, a little askew", 0, {2, 0, -20}, 30, true, 0, 7},
        {"from the south, past the line", 0, {5, 0, -10}, 0, true, 0, -3},
        {"from the north", 0, {-5, 0, 30}, 180, true, 0, 17},
        {"from the west", 0, {-60, 0, -5}, 90, true, 1, 47},
        {"from the east", 0, {33, 0, 5}, 270, true, 1, 20},
        {"on the pavement beside the road", 0, {12, 0, -40}, 0, false, 0, 0},
        {"heading across the road", 0, {5, 0, -40}, 90, false, 0, 0},
        {"from the south of a junction turned 90", 90, {5, 0, -40}, 0, true, 1, 27},
        {"along a junction turned 45", 45, {-20, 0, -20}, 45, true, 0, std::sqrt(800.0f) - 13},
    };
    e.start([&](Scene& s) { build(s, {100, 0, 200}, 0, {}); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        signal->object().set_euler({0, c.yaw, 0});
        const float h = c.heading * 3.14159265f / 180;
        auto line = signal->stop_line_for(Vec3{100, 0, 200} + c.at, {std::sin(h), 0, std::cos(h)});
        ASSERT_EQ(line.has_value(), c.meets);
        if (!line) continue;
        EXPECT_EQ(line->way, c.way);
        EXPECT_NEAR(line->distance, c.distance, 0.01f);
    }
}

// The lamps of each way light as its light shows: one lit at a time, the heads of one way alike.
TEST_F(Junction, TheLampsShowEachWaysLight) {
    e.start([&](Scene& s) { build(s, {0, 0, 0}, 0, {9, 2.5f, 1, 0}); });
    auto lit = [&](int head) {
        std::string out;
        for (const char* which : {"Red", "Amber", "Green"})
            if (lamp(head, which).r + lamp(head, which).g > 1.0f) out += which;
        return out;
    };
    struct Case {
        double t;
        const char* way0;  // heads 0 and 2 (traffic going north and south)
        const char* way1;  // heads 1 and 3
    };
    const Case cases[] = {{1, "Green", "Red"},  {10, "Amber", "Red"},   {12, "Red", "Red"},
                          {14, "Red", "Green"}, {22.5, "Red", "Amber"}, {26, "Green", "Red"}};
    for (const Case& c : cases) {
        while (signals_clock(*scene) < c.t) e.frames(1);
        SCOPED_TRACE(c.t);
        EXPECT_EQ(lit(0), c.way0);
        EXPECT_EQ(lit(2), c.way0);
        EXPECT_EQ(lit(1), c.way1);
        EXPECT_EQ(lit(3), c.way1);
    }
}

// A car coming up to a red stands at the line, queued cars behind it, and goes on at green; the
// lights of a junction that is switched off hold nobody.
TEST_F(Junction, ACarWaitsAtRedAndGoesAtGreen) {
    TrafficCar* car = nullptr;
    e.start([&](Scene& s) {
        // Way 0 (north-south) turns red at 11.5 s and green again at 25 s.
        build(s, {0, 0, 0}, 0, {9, 2.5f, 1, 0});
        // Far enough back to come up to the line after the green.
        auto& to = point({6, 0, 120});
        auto& o = s.create("car");
        o.set_position({6, 0, -200});
        car = &o.add<TrafficCar>();
        car->target = Ref<TrafficWaypoint>(&to);
    });
    const float line = -signal->stop_back;
    float furthest_on_red = -1e9f;
    double moved_on_at = -1;
    while (signals_clock(*scene) < 40) {
        e.frames(1);
        const float front = car->object().position().z + car->length / 2;
        const SignalAspect now = signal->aspect(0);
        // The first red, from its start to the green at 25 s.
        if (signals_clock(*scene) > 12 && signals_clock(*scene) < 25 && now == SignalAspect::Red)
            furthest_on_red = std::max(furthest_on_red, front);
        if (moved_on_at < 0 && front > line) moved_on_at = signals_clock(*scene);
    }
    // It stood short of the line through the red, then crossed once the green came at 25 s.
    EXPECT_LT(furthest_on_red, line);
    EXPECT_GT(furthest_on_red, line - 3);
    EXPECT_GE(moved_on_at, 25);
    EXPECT_LT(moved_on_at, 29);
    EXPECT_GT(car->object().position().z, 20);
}

TEST_F(Junction, ASwitchedOffJunctionHoldsNobody) {
    TrafficCar* car = nullptr;
    e.start([&](Scene& s) {
        build(s, {0, 0, 0}, 0, {9, 2.5f, 1, 12.5f});  // way 0 red from the start
        auto& to = point({6, 0, 120});
        auto& o = s.create("car");
        o.set_position({6, 0, -60});
        car = &o.add<TrafficCar>();
        car->target = Ref<TrafficWaypoint>(&to);
    });
    signal->object().set_active(false);
    e.seconds(12);
    EXPECT_GT(car->object().position().z, 0);
}

}  // namespace
