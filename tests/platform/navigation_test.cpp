// Road graphs and the walkers' grid: shortest paths, one-way lanes, walls, unreachable goals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/walker/nav_graph.h"
#include "platform/walker/nav_grid.h"

using namespace engine;

namespace {

// A square block of roads: 0 (0,0) - 1 (100,0) - 2 (100,100) - 3 (0,100), plus a shortcut 0-2
// that is one-way from 2 to 0.
NavGraph square() {
    NavGraph g;
    g.add_node({0, 0, 0});
    g.add_node({100, 0, 0});
    g.add_node({100, 0, 100});
    g.add_node({0, 0, 100});
    g.connect(0, 1);
    g.connect(1, 2);
    g.connect(2, 3);
    g.connect(3, 0);
    g.connect(2, 0, false);
    return g;
}

TEST(NavGraph, ShortestPathsRespectOneWayEdges) {
    NavGraph g = square();
    EXPECT_EQ(g.find_path(2, 0), (std::vector<int>{2, 0}));  // the shortcut
    auto there = g.find_path(0, 2);                          // not against it
    ASSERT_EQ(there.size(), 3u);
    EXPECT_TRUE(there[1] == 1 || there[1] == 3);
    EXPECT_EQ(g.find_path(0, 2), there);  // the same every time
    EXPECT_EQ(g.find_path(1, 1), (std::vector<int>{1}));
    EXPECT_TRUE(g.find_path(0, 7).empty());
    EXPECT_TRUE(g.find_path(-1, 2).empty());
}

TEST(NavGraph, UnconnectedNodesHaveNoPath) {
    NavGraph g = square();
    int island = g.add_node({500, 0, 500});
    EXPECT_TRUE(g.find_path(0, island).empty());
    EXPECT_EQ(g.nearest({480, 0, 490}), island);
    EXPECT_EQ(NavGraph{}.nearest({0, 0, 0}), -1);
    EXPECT_TRUE(NavGraph{}.route({0, 0, 0}, {1, 0, 1}).empty());
}

TEST(NavGraph, RouteJoinsTheNearestRoadsAndFollowsThem) {
    NavGraph g = square();
    // From the middle of the bottom road to the middle of the top road: along the roads, never
    // across the block.
    auto r = g.route({50, 0, -3}, {50, 0, 103});
    ASSERT_GE(r.size(), 5u);
    EXPECT_FLOAT_EQ(r[1].x, 50);  // joins at the foot of the start
    EXPECT_FLOAT_EQ(r[1].z, 0);
    for (std::size_t i = 2; i + 2 < r.size(); ++i) {
        bool on_side = r[i].x == 0 || r[i].x == 100;
        EXPECT_TRUE(on_side) << "point " << i << " is inside the block";
    }
    EXPECT_FLOAT_EQ(r.back().z, 103);
    // Start and goal on one road, the goal ahead: straight along it.
    auto straight = g.route({10, 0, 1}, {60, 0, 1});
    EXPECT_EQ(straight.size(), 4u);
    // The goal behind on a two-way road: straight back along it, not on to a junction and back.
    auto back = g.route({60, 0, 1}, {10, 0, 1});
    EXPECT_EQ(back.size(), 4u);
    for (Vec3 p : back)
        EXPECT_TRUE(p.x >= 9.99f && p.x <= 60.01f) << "goes on to a junction at x " << p.x;
    // Behind on the one-way shortcut (2 to 0): round by the roads.
    auto round = g.route({30, 0, 30}, {70, 0, 70});
    EXPECT_GT(round.size(), 4u);
}

TEST(NavGrid, WalksStraightOverOpenGround) {
    NavGrid grid = NavGrid::around({{10, -5, 12, 5}}, 5, 0.5f, 0.4f);
    auto p = grid.find_path({0, 0, 20}, {20, 0, 20});  // passes clear of the wall
    EXPECT_EQ(p.size(), 2u);
}

TEST(NavGrid, GoesRoundAWallAndKeepsItsDistance) {
    // A wall 2 m thick from z = -5 to 5 between start and goal.
    NavGrid grid = NavGrid::around({{10, -5, 12, 5}}, 5, 0.5f, 0.4f);
    Vec3 from{0, 0, 0}, to{20, 0, 0};
    auto p = grid.find_path(from, to);
    ASSERT_GE(p.size(), 3u);
    EXPECT_FLOAT_EQ(p.front().x, 0);
    EXPECT_FLOAT_EQ(p.back().x, 20);
    for (std::size_t i = 1; i < p.size(); ++i) {
        EXPECT_TRUE(grid.clear_line(p[i - 1], p[i]));
        // Sample the legs: never within the walker's radius of the wall.
        for (float t = 0; t <= 1; t += 0.05f) {
            Vec3 q = lerp(p[i - 1], p[i], t);
            bool inside = q.x > 10 - 0.4f && q.x < 12 + 0.4f && q.z > -5.4f && q.z < 5.4f;
            EXPECT_FALSE(inside) << q.x << " " << q.z;
        }
    }
    float length = 0;
    for (std::size_t i = 1; i < p.size(); ++i) length += ground_distance(p[i - 1], p[i]);
    EXPECT_LT(length, 30.0f);  // round the near end, not a long detour
    EXPECT_EQ(grid.find_path(from, to).size(), p.size());
}

TEST(NavGrid, BlockedGoalsAndEnclosures) {
    // A goal inside a building: the path ends at the nearest free ground beside it.
    NavGrid grid = NavGrid::around({{10, -5, 20, 5}}, 5, 0.5f, 0.4f);
    auto p = grid.find_path({0, 0, 0}, {15, 0, 0});
    ASSERT_FALSE(p.empty());
    EXPECT_TRUE(grid.walkable(p.back()));
    EXPECT_LT(ground_distance(p.back(), {15, 0, 0}), 6.0f);

    // A walker shut in by four walls has nowhere to go outside.
    NavGrid box = NavGrid::around({{-5, -5, 5, -4}, {-5, 4, 5, 5}, {-5, -5, -4, 5}, {4, -5, 5, 5}},
                                  3, 0.5f, 0.3f);
    EXPECT_TRUE(box.find_path({0, 0, 0}, {20, 0, 0}).empty());
    EXPECT_FALSE(box.find_path({0, 0, 0}, {2, 0, 2}).empty());
}

// One grid answers query after query (a failed one among them) as a fresh grid would.
TEST(NavGrid, SearchesInARowAnswerAsOnAFreshGrid) {
    const std::vector<Footprint> walls{{10, -5, 12, 5}, {-5, 8, 5, 9}, {30, -20, 31, 20}};
    const std::vector<std::pair<Vec3, Vec3>> queries{{{0, 0, 0}, {20, 0, 0}},
                                                     {{0, 0, 0}, {30.5f, 0, 0}},
                                                     {{0, 0, 12}, {0, 0, 0}},
                                                     {{20, 0, 3}, {-3, 0, -2}},
                                                     {{0, 0, 0}, {20, 0, 0}}};
    NavGrid shared = NavGrid::around(walls, 5, 0.5f, 0.4f);
    for (const auto& [from, to] : queries) {
        NavGrid fresh = NavGrid::around(walls, 5, 0.5f, 0.4f);
        auto expected = fresh.find_path(from, to);
        auto got = shared.find_path(from, to);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]);
    }
}

// Long open stretches of a line are passed over quickly; what it meets at their end, even a
// corner it only grazes, must still block it, and an obstacle added later must too.
TEST(NavGrid, ALineIsClearOnlyWhereEverySampleOfItIsWalkable) {
    const std::vector<Footprint> posts{{60, 60, 61, 61}, {20, 80, 22, 81}, {90, 10, 90.5f, 40}};
    NavGrid grid = NavGrid::around(posts, 60, 0.5f, 0.3f);
    auto every_sample = [&](Vec3 a, Vec3 b) {
        float d = ground_distance(a, b);
        int steps = std::max(1, static_cast<int>(std::ceil(d / (grid.cell() * 0.25f))));
        for (int i = 0; i <= steps; ++i)
            if (!grid.walkable(lerp(a, b, static_cast<float>(i) / static_cast<float>(steps))))
                return false;
        return true;
    };
    int blocked = 0, clear = 0;
    // From all round, far off, aimed at the posts' corners and a little either side of them.
    for (int from = 0; from < 72; ++from) {
        float angle = static_cast<float>(from) * 5 * 3.14159265f / 180;
        Vec3 a{60 + 55 * std::cos(angle), 0, 60 + 55 * std::sin(angle)};
        for (const Footprint& f : posts)
            for (Vec3 corner : {Vec3{f.min_x, 0, f.min_z}, Vec3{f.max_x, 0, f.max_z},
                                Vec3{f.min_x, 0, f.max_z}, Vec3{f.max_x, 0, f.min_z}})
                for (float aside : {-0.6f, -0.31f, -0.2f, 0.0f, 0.2f, 0.31f, 0.6f}) {
                    Vec3 b = corner + Vec3{aside, 0, -aside} * 2.0f;
                    b = lerp(a, b, 1.3f);  // on past the post
                    bool expected = every_sample(a, b);
                    ASSERT_EQ(grid.clear_line(a, b), expected)
                        << a.x << "," << a.z << " -> " << b.x << "," << b.z;
                    (expected ? clear : blocked) += 1;
                }
    }
    EXPECT_GT(blocked, 0);
    EXPECT_GT(clear, 0);

    Vec3 a{0, 0, 0}, b{120, 0, 5};
    ASSERT_TRUE(grid.clear_line(a, b));
    grid.block({100, 0, 101, 10});
    EXPECT_FALSE(grid.clear_line(a, b));
}

}  // namespace
