// Traffic cars: along their lanes, through junctions the same way every run, queueing behind
// what is ahead of them.
#include "platform/walker/traffic.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/walker/nav_graph.h"
#include "platform/walker/road_network.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

float distance_to_segment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a, ap = p - a;
    float t = std::clamp(dot(ap, ab) / dot(ab, ab), 0.0f, 1.0f);
    return ground_distance(p, lerp(a, b, t));
}

struct Traffic : ::testing::Test {
    testing_support::TestEngine e;
    Scene* scene = nullptr;
    std::vector<TrafficWaypoint*> points;
    SceneObject* network = nullptr;

    void start(std::function<void(Scene&)> build) {
        e.start([this, build](Scene& s) {
            scene = &s;
            network = &s.create("WaypointsForRam");
            build(s);
        });
    }
    TrafficWaypoint& point(Vec3 at) {
        auto& o = scene->create("wp" + std::to_string(points.size()), network);
        o.set_position(at);
        points.push_back(&o.add<TrafficWaypoint>());
        return *points.back();
    }
    static void link(TrafficWaypoint& a, TrafficWaypoint& b) {
        a.next.push_back(Ref<TrafficWaypoint>(&b));
    }
    TrafficCar& car(const std::string& name, Vec3 at, TrafficWaypoint& to) {
        auto& o = scene->create(name, network);
        o.set_position(at);
        auto& c = o.add<TrafficCar>();
        c.target = Ref<TrafficWaypoint>(&to);
        return c;
    }
};

TEST_F(Traffic, CarsLoopTheirLaneAndQueueBehindOneAnother) {
    TrafficCar* lead = nullptr;
    TrafficCar* follow = nullptr;
    start([&](Scene&) {
        // A one-way square loop, 60 m a side.
        auto& a = point({0, 0, 0});
        auto& b = point({0, 0, 60});
        auto& c = point({60, 0, 60});
        auto& d = point({60, 0, 0});
        link(a, b);
        link(b, c);
        link(c, d);
        link(d, a);
        lead = &car("lead", {0, 0, 20}, b);
        follow = &car("follow", {0, 0, 5}, b);
        lead->cruise_speed = 5;  // the follower (9 m/s) catches it up
    });
    float closest = 1e9f, off_lane = 0;
    for (int i = 0; i < 50 * 60; ++i) {
        e.frames(1);
        Vec3 p = follow->object().position();
        float gap = ground_distance(p, lead->object().position()) - follow->length;
        closest = std::min(closest, gap);
        float lane = 1e9f;
        for (std::size_t k = 0; k < points.size(); ++k)
            lane = std::min(lane, distance_to_segment(p, points[k]->object().position(),
                                                      points[(k + 1) % 4]->object().position()));
        off_lane = std::max(off_lane, lane);
    }
    EXPECT_LT(off_lane, 0.01f);                         // on the lane's line, corners included
    EXPECT_GT(closest, follow->keep_gap * 0.5f);        // never into the back of the leader
    EXPECT_NEAR(follow->speed(), lead->speed(), 1.0f);  // settled behind it
    EXPECT_GT(lead->speed(), 2.0f);
}

TEST_F(Traffic, StopsAtTheEndOfALaneAndBehindAStoppedCar) {
    TrafficCar* first = nullptr;
    TrafficCar* second = nullptr;
    start([&](Scene&) {
        auto& a = point({0, 0, 0});
        auto& b = point({0, 0, 50});
        link(a, b);
        first = &car("first", {0, 0, 20}, b);
        second = &car("second", {0, 0, 0}, b);
    });
    e.seconds(15);
    EXPECT_NEAR(first->object().position().z, 50, 0.6f);
    EXPECT_LT(first->speed(), 0.01f);
    float gap = first->object().position().z - second->object().position().z - second->length;
    EXPECT_GE(gap, second->keep_gap - 0.3f);
    EXPECT_LT(gap, second->keep_gap + 1.5f);
    EXPECT_LT(second->speed(), 0.01f);
}

TEST_F(Traffic, JunctionChoicesRepeatAndLanesFormTheRoads) {
    auto run = [this](std::vector<std::string>& visited) {
        TrafficCar* c = nullptr;
        start([&](Scene&) {
            points.clear();
            auto& hub = point({0, 0, 0});
            auto& east = point({40, 0, 0});
            auto& north = point({0, 0, 40});
            link(hub, east);
            link(hub, north);
            link(east, hub);
            link(north, hub);
            c = &car("taxi", {0, 0, -10}, hub);
        });
        for (int i = 0; i < 60 * 60; ++i) {
            e.frames(1);
            std::string at = c->target ? c->target->object().name : "none";
            if (visited.empty() || visited.back() != at) visited.push_back(at);
        }
        EXPECT_EQ(scene_roads(*scene).size(), 3);
    };
    std::vector<std::string> first, second;
    run(first);
    run(second);
    EXPECT_GT(first.size(), 6u);
    EXPECT_EQ(first, second);
}

// Something with a body standing in the lane (a walker, a bus held at a stop): the car stops
// short of it, never touching it, and drives on once it has gone; a wall beside the lane does
// not hold it.
TEST_F(Traffic, StandsShortOfABodyInTheLaneAndGoesOnWhenItHasGone) {
    TrafficCar* c = nullptr;
    SceneObject* walker = nullptr;
    start([&](Scene& s) {
        auto& a = point({0, 0.8f, 0});
        auto& b = point({0, 0.8f, 200});
        link(a, b);
        c = &car("car", {0, 0.8f, 0}, b);
        c->object().add<BoxCollider>().set_size({2, 1.5f, 4.5f});
        c->object().add<RigidBody>().set_kinematic(true);
        walker = &s.create("Walker");
        walker->set_position({1.2f, 0.9f, 40});  // off the lane's middle line, in the car's width
        walker->add<BoxCollider>().set_size({0.6f, 1.8f, 0.6f});
        walker->add<RigidBody>().set_kinematic(true);
        auto& wall = s.create("Wall");  // beside the lane, no body
        wall.set_position({4, 1, 20});
        wall.add<BoxCollider>().set_size({1, 2, 30});
    });
    e.seconds(15);
    const float front = c->object().position().z + c->length / 2;
    EXPECT_LT(c->speed(), 0.01f);
    EXPECT_LT(front, 40 - 0.3f - 0.3f);  // short of the walker's near side, with room
    EXPECT_GT(front, 40 - 0.3f - c->keep_gap - 1.5f);
    walker->set_position({8, 0.9f, 40});  // stepped off the road
    e.seconds(5);
    EXPECT_GT(c->speed(), 2);
    EXPECT_GT(c->object().position().z, 45);
}

}  // namespace
