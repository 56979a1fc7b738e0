/*
 * Checks the maths that places objects and maps the screen: Euler angles to quaternions and back,
 * poses passed from parent to child, and an orthographic camera's pixel-to-world conversion.
 * Expected values are worked by hand and compared within a small tolerance, or a conversion is run
 * both ways and must return to its start.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "support/test_engine.h"

using engine::Quat;
using engine::Vec3;

namespace {
void expect_near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

// Order matters in the first case: Z takes +x to -y and Y leaves that alone, while Y first would
// end at +y.
TEST(Transform, EulerAppliesZThenXThenY) {
    // The vertical block turn: (0, 180, -90) maps the artwork's +x axis down the rows (-y).
    expect_near(Quat::euler(0, 180, -90) * Vec3{1, 0, 0}, {0, -1, 0});
    expect_near(Quat::euler(0, 0, 90) * Vec3{1, 0, 0}, {0, 1, 0});
    expect_near(Quat::euler(90, 0, 0) * Vec3{0, 1, 0}, {0, 0, 1});
    // Round trips through degrees.
    for (Vec3 d : {Vec3{10, 20, 30}, Vec3{0, 180, 270}, Vec3{350, 5, 90}}) {
        Quat q = Quat::euler(d);
        // Compares rotations, not angles, since different Euler triples can describe the same
        // turn.
        EXPECT_LT(engine::angle_between(q, Quat::euler(q.to_euler())), 1e-2f);
    }
}

TEST(Transform, ParentingComposesAndKeepsWorldPose) {
    testing_support::TestEngine e;
    e.start([](engine::Scene&) {});
    auto& s = e->scene();
    auto& parent = s.create("parent");
    parent.set_local_position({1, 2, 0});
    parent.set_local_rotation(Quat::euler(0, 0, 90));
    parent.set_local_scale({2, 2, 1});
    auto& child = s.create("child", &parent);
    child.set_local_position({1, 0, 0});
    // Scale, then turn, then move: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (1, 4, 0).
    expect_near(child.position(), {1, 4, 0});

    auto& other = s.create("other");
    other.set_position({5, 5, 0});
    other.set_parent(&parent, true);
    expect_near(other.position(), {5, 5, 0});
    other.set_parent(nullptr, true);
    expect_near(other.position(), {5, 5, 0});
    expect_near(other.lossy_scale(), {1, 1, 1});
}

TEST(Camera, OrthographicScreenWorldRoundTrip) {
    testing_support::TestEngine e;
    e.start([](engine::Scene&) {});
    e->screen().set_orientation(engine::Orientation::Portrait);  // 720 x 1280
    auto& cam_obj = e->scene().create("Main Camera");
    cam_obj.tag = "MainCamera";
    cam_obj.set_local_position({0, 0, -10});
    auto& cam = cam_obj.add<engine::Camera>();
    cam.orthographic_size = 6.4f;
    cam.main = true;
    EXPECT_EQ(engine::main_camera(e->scene()), &cam);
    expect_near(cam.screen_to_world({360, 640, 10}), {0, 0, 0});
    // Pixel y runs down, so (0, 0) is the top left; half the width is 6.4 * 720 / 1280 = 3.6.
    expect_near(cam.screen_to_world({0, 0, 10}), {-3.6f, 6.4f, 0});
    Vec3 sp = cam.world_to_screen({1, -2, 0});
    expect_near(cam.screen_to_world({sp.x, sp.y, 10}), {1, -2, 0});
    auto ray = cam.screen_point_to_ray({0, 1280});
    expect_near(ray.direction, {0, 0, 1});
    EXPECT_NEAR(ray.origin.x, -3.6f, 1e-4f);
    EXPECT_NEAR(ray.origin.y, -6.4f, 1e-4f);
}
