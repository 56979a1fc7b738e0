// 2D boxes and ray casts: first hit, a box around the origin, boxes switched off.
#include "platform/physics/physics2d.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

struct Boxes : ::testing::Test {
    testing_support::TestEngine e;
    Scene* scene = nullptr;

    void SetUp() override {
        e.start([this](Scene& s) { scene = &s; });
    }
    BoxCollider2D& box(const std::string& name, Vec3 at, Vec2 size) {
        auto& o = scene->create(name);
        o.set_local_position(at);
        auto& b = o.add<BoxCollider2D>();
        b.size = size;
        return b;
    }
    std::string first_hit(Vec2 origin, Vec2 dir) {
        auto hit = Physics2D::raycast(*scene, origin, dir);
        return hit ? hit->collider->object().name : "none";
    }
};

TEST_F(Boxes, RayReturnsTheNearestBoxAlongItsWay) {
    box("far", {6, 0, 0}, {1, 1});
    box("near", {3, 0, 0}, {1, 1});
    box("behind", {-3, 0, 0}, {1, 1});
    box("above", {4, 2, 0}, {1, 1});
    auto hit = Physics2D::raycast(*scene, {0, 0}, {5, 0});  // any length of direction
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name, "near");
    EXPECT_FLOAT_EQ(hit->distance, 2.5f);
    EXPECT_FLOAT_EQ(hit->point.x, 2.5f);
    EXPECT_EQ(first_hit({0, 0}, {-1, 0}), "behind");
    EXPECT_EQ(first_hit({0, 5}, {1, 0}), "none");
    EXPECT_FALSE(Physics2D::raycast(*scene, {0, 0}, {1, 0}, 2.0f));  // beyond the length limit
}

TEST_F(Boxes, ABoxAroundTheOriginIsHitFirst) {
    box("around", {0, 0, 0}, {2, 2});
    box("ahead", {3, 0, 0}, {1, 1});
    auto hit = Physics2D::raycast(*scene, {0.5f, 0.2f}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name, "around");
    EXPECT_EQ(hit->distance, 0);
    // A zero direction asks only what lies under the point.
    EXPECT_EQ(first_hit({0.5f, 0.2f}, {0, 0}), "around");
    EXPECT_EQ(first_hit({2, 0}, {0, 0}), "none");
}

TEST_F(Boxes, SwitchedOffOrInactiveBoxesAreNotHit) {
    auto& a = box("a", {2, 0, 0}, {1, 1});
    auto& b = box("b", {4, 0, 0}, {1, 1});
    box("c", {6, 0, 0}, {1, 1});
    e.frames(1);
    a.set_enabled(false);
    EXPECT_EQ(first_hit({0, 0}, {1, 0}), "b");
    b.object().set_active(false);
    EXPECT_EQ(first_hit({0, 0}, {1, 0}), "c");
    a.set_enabled(true);
    b.object().set_active(true);
    EXPECT_EQ(first_hit({0, 0}, {1, 0}), "a");
    scene->destroy(a.object());
    e.frames(1);
    EXPECT_EQ(first_hit({0, 0}, {1, 0}), "b");
}

TEST_F(Boxes, BoxTurnsAndScalesWithItsObject) {
    // A 2 x 1 box fitted to a picture pivoted at its top-left corner, turned as a vertical
    // block is: it then runs downwards and covers the unit to the right of its reference point.
    auto& b = box("turned", {1, 1, 0}, {1, 1});
    Picture p;
    p.width_px = 200;
    p.height_px = 100;
    p.pivot = {0, 1};
    b.fit(p);
    b.object().set_euler({0, 180, -90});
    Rect r = b.world_bounds();
    EXPECT_NEAR(r.x, 1, 1e-5);
    EXPECT_NEAR(r.y, -1, 1e-5);
    EXPECT_NEAR(r.w, 1, 1e-5);
    EXPECT_NEAR(r.h, 2, 1e-5);
    b.object().set_euler({0, 0, 0});
    b.object().set_local_scale({1.5f, 1, 1});
    r = b.world_bounds();
    EXPECT_NEAR(r.x, 1, 1e-5);
    EXPECT_NEAR(r.w, 3, 1e-5);
    EXPECT_NEAR(r.y, 0, 1e-5);
}

}  // namespace
