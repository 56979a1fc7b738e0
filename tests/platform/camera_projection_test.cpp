// The camera's screen <-> world conversions and the matrices the window draws with: one piece of
// math, so a click lands on what the player sees.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "support/test_engine.h"

using engine::Vec3;

namespace {

void expect_near(Vec3 a, Vec3 b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct CameraCase {
    const char* what;
    bool orthographic;
    Vec3 position;
    Vec3 euler;
    float fov_or_size;
    float far_clip;
};

class CameraProjection : public ::testing::TestWithParam<CameraCase> {
  protected:
    void SetUp() override {
        e.start([](engine::Scene&) {});
        const CameraCase& c = GetParam();
        auto& o = e->scene().create("Camera");
        o.set_local_position(c.position);
        o.set_euler(c.euler);
        cam = &o.add<engine::Camera>();
        cam->orthographic = c.orthographic;
        cam->field_of_view = c.fov_or_size;
        cam->orthographic_size = c.fov_or_size;
        cam->far_clip = c.far_clip;
    }
    testing_support::TestEngine e;
    engine::Camera* cam = nullptr;
};

}  // namespace

TEST_P(CameraProjection, ScreenPointsRoundTripThroughTheWorld) {
    const float points[][3] = {
        {640, 360, 10}, {0, 0, 1}, {1280, 720, 50}, {100, 650, 0.5f}, {1200, 40, 900}};
    for (auto& p : points) {
        Vec3 world = cam->screen_to_world({p[0], p[1], p[2]});
        Vec3 back = cam->world_to_screen(world);
        // A pixel's worth at any depth the game draws.
        expect_near(back, {p[0], p[1], p[2]}, 0.01f + p[2] * 1e-5f);
    }
}

TEST_P(CameraProjection, DrawingMatricesPutAPointWhereWorldToScreenSays) {
    // The window projects with view and projection matrices; headless with world_to_screen.
    const Vec3 worlds[] = {{1, 2, 3}, {-20, 0.5f, 40}, {3, -4, 100}};
    for (Vec3 w : worlds) {
        Vec3 expected = cam->world_to_screen(w);
        if (expected.z <= cam->near_clip) continue;  // behind: not drawn
        glm::vec4 clip = cam->projection_matrix(cam->aspect()) * cam->view_matrix() *
                         glm::vec4(w.x, w.y, w.z, 1);
        glm::vec3 ndc = glm::vec3(clip) / clip.w;
        EXPECT_NEAR((ndc.x + 1) / 2 * 1280, expected.x, 0.05f) << GetParam().what;
        EXPECT_NEAR((1 - ndc.y) / 2 * 720, expected.y, 0.05f) << GetParam().what;
    }
}

TEST_P(CameraProjection, TheRayThroughAPixelPassesThroughItsWorldPoints) {
    engine::Ray r = cam->screen_point_to_ray({300, 200});
    EXPECT_NEAR(engine::length(r.direction), 1, 1e-5f);
    Vec3 far_point = cam->screen_to_world({300, 200, 80});
    Vec3 to_far = far_point - r.origin;
    Vec3 off_line = to_far - r.direction * engine::dot(to_far, r.direction);
    EXPECT_LT(engine::length(off_line), 1e-3f);
    EXPECT_GT(engine::dot(to_far, r.direction), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraProjection,
    ::testing::Values(
        CameraCase{"perspective at the origin", false, {0, 0, 0}, {0, 0, 0}, 60, 1000},
        CameraCase{"chase view", false, {4, 6, -13}, {15, 30, 0}, 60, 1000},
        CameraCase{"low-memory range", false, {-50, 3, 20}, {5, 200, 0}, 45, 95},
        CameraCase{"rolled", false, {1, 2, 3}, {10, 20, 30}, 70, 300},
        CameraCase{"orthographic", true, {0, 0, -10}, {0, 0, 0}, 5, 1000},
        CameraCase{"turned orthographic", true, {2, 8, 2}, {60, 45, 0}, 12, 200}),
    [](const auto& param) { return std::to_string(param.index); });

TEST(CameraProjection, PerspectiveViewSeesItsFieldOfViewAndFarDistance) {
    testing_support::TestEngine e;
    e.start([](engine::Scene&) {});
    auto& o = e->scene().create("Camera");
    auto& cam = o.add<engine::Camera>();
    cam.orthographic = false;
    cam.field_of_view = 60;
    cam.far_clip = 95;

    // Straight ahead is the centre; the top of a 60-degree view at depth d is d * tan(30 deg).
    expect_near(cam.world_to_screen({0, 0, 10}), {640, 360, 10}, 1e-3f);
    float top = 10 * std::tan(30.0f * 3.14159265f / 180);
    expect_near(cam.world_to_screen({0, top, 10}), {640, 0, 10}, 1e-2f);
    expect_near(cam.world_to_screen({top * 1280 / 720, 0, 10}), {1280, 360, 10}, 1e-2f);
    // Points twice as far look half as far off centre.
    EXPECT_NEAR(cam.world_to_screen({2, 0, 20}).x, cam.world_to_screen({1, 0, 10}).x, 1e-3f);

    // The far distance is the end of the depth range the window draws: beyond it, clipped.
    auto depth_of = [&](float z) {
        glm::vec4 clip =
            cam.projection_matrix(cam.aspect()) * cam.view_matrix() * glm::vec4(0, 0, z, 1);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(depth_of(cam.near_clip), -1, 1e-4f);
    EXPECT_NEAR(depth_of(95), 1, 1e-4f);
    EXPECT_GT(depth_of(96), 1);
    EXPECT_LT(depth_of(94), 1);

    // The camera follows its object: turned to face -x, a point at -x is straight ahead.
    o.set_euler({0, -90, 0});
    o.set_local_position({5, 0, 0});
    expect_near(cam.world_to_screen({-5, 0, 0}), {640, 360, 10}, 1e-3f);
}

TEST(CameraProjection, AnEmptyScreenGivesNoNonsense) {
    testing_support::TestEngine e;
    e.start([](engine::Scene&) {});
    e->screen().follows_orientation = false;
    e->screen().width = 0;
    e->screen().height = 0;
    auto& cam = e->scene().create("Camera").add<engine::Camera>();
    cam.orthographic = false;
    EXPECT_EQ(cam.aspect(), 1);
    Vec3 w = cam.screen_to_world({0, 0, 10});
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z));
}
