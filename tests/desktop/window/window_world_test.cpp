// The 3D pass in the window: a small scene of meshes drawn through the same camera math as
// headless, with depth, materials and tints, the sky, the sun, far distance and fog.
#include <cmath>

#include "desktop/scene_drawer.h"
#include "desktop/window/window_fixture.h"
#include "desktop/world_renderer.h"
#include "platform/render/camera.h"
#include "platform/render/effect.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"

namespace {

using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Vec3;

const Color kZenith = Color::rgb(0x2a6cc8), kHorizon = Color::rgb(0xc8dcf0),
            kGround = Color::rgb(0x607050);

class WorldWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine::SceneTable table;
        table[0] = [this](engine::Scene& s) { build(s); };
        game().set_scene_table(table);
        game().start(0);
        run_seconds(0.2);
    }

    MeshRenderer& box(engine::Scene& s, const std::string& name, Vec3 at, Vec3 size,
                      std::shared_ptr<Material> m) {
        auto& o = s.create(name);
        o.set_local_position(at);
        return o.add<MeshRenderer>(Mesh::box(size), std::move(m));
    }

    void build(engine::Scene& s) {
        auto& cam_obj = s.create("Main Camera");
        cam_obj.tag = "MainCamera";
        cam_obj.set_local_position({0, 3, -12});
        cam_obj.set_euler({10, 0, 0});
        camera = &cam_obj.add<engine::Camera>();
        camera->orthographic = false;
        camera->main = true;
        camera->field_of_view = 60;
        camera->far_clip = 120;
        camera->clear = engine::CameraClear::Sky;

        auto& sun = s.create("daylight");
        sun.set_euler({50, 30, 0});
        sun.add<engine::Light>().intensity = 0.9f;

        engine::RenderWorld& world = engine::render_world(s);
        world.sky = engine::sky_material("morning", kZenith, kHorizon, kGround);
        world.ambient = Color::rgb(0x707880);

        auto& ground = s.create("Ground");
        ground.add<MeshRenderer>(Mesh::plane(400, 400),
                                 Material::make("grass", Color::rgb(0x58a040)));
        // The near red box is made first, the big blue one behind it last: only depth keeps the
        // blue one from covering the red.
        red = &box(s, "Red", {0, 1, 0}, {2, 2, 2}, Material::make("red", Color::rgb(0xe03020)));
        auto white = Material::make("marker", Color{1, 1, 1, 1});
        white->set_color("_TintColor", {0, 1, 0, 1});
        tinted = &box(s, "Tinted", {-5, 1, 2}, {1.5f, 2, 1.5f}, white);
        hidden = &box(s, "Hidden", {5, 1, 2}, {1.5f, 2, 1.5f},
                      Material::make("hidden", Color::rgb(0xff00ff)));
        hidden->set_enabled(false);
        far_box = &box(s, "Beyond", {25, 10, 130}, {20, 20, 2},
                       Material::make("far", Color::rgb(0xff00ff)));
        misty = &box(s, "Misty", {-25, 10, 110}, {20, 20, 2},
                     Material::make("misty", Color::rgb(0x101010)));
        blue = &box(s, "Blue", {0, 2, 8}, {8, 4, 2}, Material::make("blue", Color::rgb(0x2040e0)));
    }

    // The window pixel over a world point, by the camera's own conversion.
    desktop::Rgb pixel_over(const desktop::Bitmap& shot, Vec3 world) {
        Vec3 p = camera->world_to_screen(world);
        int x = std::clamp(static_cast<int>(p.x), 0, shot.width - 1);
        int y = std::clamp(static_cast<int>(p.y), 0, shot.height - 1);
        return shot.at(x, y);
    }

    const desktop::WorldRenderer* app_world() { return app->drawer().world_renderer(); }

    engine::Camera* camera = nullptr;
    MeshRenderer *red = nullptr, *blue = nullptr, *tinted = nullptr, *hidden = nullptr,
                 *far_box = nullptr, *misty = nullptr;
};

bool reddish(desktop::Rgb c) {
    return c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b;
}
bool bluish(desktop::Rgb c) {
    return c.b > 120 && c.b > 2 * c.r && c.b > c.g + 40;
}
bool greenish(desktop::Rgb c) {
    return c.g > 120 && c.g > 2 * c.r && c.g > 2 * c.b;
}

TEST_F(WorldWindowTest, MeshesAreDrawnWhereTheCameraPutsThemNearestInFront) {
    desktop::Bitmap shot = screenshot("world-meshes");
    ASSERT_EQ(shot.width, 1280);
    // The red box's front face, where headless says it is, in front of the blue wall behind it.
    EXPECT_TRUE(reddish(pixel_over(shot, {0, 1, -1.01f}))) << "red box not in front";
    EXPECT_TRUE(bluish(pixel_over(shot, {3.5f, 3.5f, 6.99f}))) << "blue wall not drawn";
    // Lit faces differ: the sun from above-left lights the top more than the front.
    desktop::Rgb top = pixel_over(shot, {0, 2.0f, 0.3f}),
                 front = pixel_over(shot, {0, 0.5f, -1.01f});
    EXPECT_NE(top, front) << "flat shading shows no faces";
    // A white material tinted green draws green; a disabled renderer draws nothing.
    EXPECT_TRUE(greenish(pixel_over(shot, {-5, 1, 1.24f})));
    desktop::Rgb at_hidden = pixel_over(shot, {5, 1, 1.24f});
    EXPECT_FALSE(at_hidden.r > 200 && at_hidden.b > 200 && at_hidden.g < 80);

    const desktop::WorldRenderer* w = app_world();
    ASSERT_NE(w, nullptr);
    EXPECT_GE(w->last_frame().meshes, 5);
}

TEST_F(WorldWindowTest, SkyFarDistanceAndFog) {
    desktop::Bitmap shot = screenshot("world-sky");
    // The sky: bluer towards the zenith, paler at the horizon.
    desktop::Rgb high = shot.at(640, 2);
    EXPECT_GT(high.b, high.r + 40);
    // Beyond the far distance nothing is drawn; just inside it, fog has taken the colour over.
    desktop::Rgb beyond = pixel_over(shot, {25, 10, 129});
    EXPECT_FALSE(beyond.r > 200 && beyond.g < 80) << "a box past the far distance was drawn";
    desktop::Rgb mist = pixel_over(shot, {-25, 10, 109});
    EXPECT_TRUE(pixels::near(mist, kHorizon, 40))
        << "fog at the far distance: " << int(mist.r) << "," << int(mist.g) << "," << int(mist.b);

    // A shorter far distance (the low-memory range) pulls the fog in over the blue wall.
    camera->far_clip = 22;
    desktop::Bitmap foggy = screenshot("world-far-22");
    desktop::Rgb wall = pixel_over(foggy, {3.5f, 3.5f, 6.99f});
    desktop::Rgb wall_before = pixel_over(shot, {3.5f, 3.5f, 6.99f});
    EXPECT_GT(wall.r, wall_before.r + 30) << "no fog nearer the camera";
}

TEST_F(WorldWindowTest, TintsTextureOffsetsAndEffectsShowAsTheyChange) {
    Material& own = red->own_material();
    own.texture = "arrows";
    own.color = Color{1, 1, 1, 1};
    desktop::Bitmap a = screenshot("world-arrows");
    own.texture_offset = {0.25f, 0};
    desktop::Bitmap b = screenshot("world-arrows-scrolled");
    Vec3 p = camera->world_to_screen({0, 1, -1.01f});
    int changed = 0;
    for (int y = static_cast<int>(p.y) - 20; y < static_cast<int>(p.y) + 20; ++y)
        for (int x = static_cast<int>(p.x) - 20; x < static_cast<int>(p.x) + 20; ++x)
            changed += !(a.at(x, y) == b.at(x, y));
    EXPECT_GT(changed, 100) << "a texture offset does not move the pattern";

    tinted->material->set_color("_TintColor", {1, 0, 0, 1});
    EXPECT_TRUE(reddish(pixel_over(screenshot("world-retinted"), {-5, 1, 1.24f})));

    auto& fire = game().scene().create("Fire");
    fire.set_local_position({4, 0, -4});
    fire.add<engine::Effect>(engine::EffectKind::Fire);
    run_seconds(1.0);
    desktop::Bitmap burning = screenshot("world-fire");
    EXPECT_GT(app_world()->last_frame().particles, 10);
    desktop::Rgb flame = pixel_over(burning, {4, 0.6f, -4});
    EXPECT_GT(flame.r, 200) << "no fire drawn";
}

// At the low preset fog is worked out per vertex on small things; a big mesh keeps it per pixel,
// or its far corners would fog it all over, up to the camera.
TEST_F(WorldWindowTest, AtLowQualityFogStillFadesFarBoxesAndSparesNearBigOnes) {
    game().device().set_quality_level(0);
    auto slab = Material::make("slab", Color::rgb(0x30c040));
    box(game().scene(), "Slab", {0, -0.45f, 60}, {300, 1, 300}, slab);
    camera->far_clip = 60;
    run_seconds(1.0);  // merged
    desktop::Bitmap shot = screenshot("world-low-fog");
    EXPECT_TRUE(greenish(pixel_over(shot, {-3, 0.05f, -6}))) << "the near slab fogged";
    desktop::Rgb wall = pixel_over(shot, {3.5f, 3.5f, 6.99f});
    EXPECT_TRUE(bluish(wall)) << "the near wall fogged";
    camera->far_clip = 22;
    desktop::Rgb foggy = pixel_over(screenshot("world-low-fog-22"), {3.5f, 3.5f, 6.99f});
    EXPECT_GT(foggy.r, wall.r + 30) << "no fog on a small box nearer the far distance";
}

}  // namespace

namespace {

// Meshes that stand still are merged into batches; a batch must still show every later change
// of its members: a repaint, a move, a renderer switched off.
TEST_F(WorldWindowTest, MergedStillMeshesFollowRepaintsMovesAndSwitchingOff) {
    run_seconds(1.0);
    ASSERT_GT(app_world()->last_frame().batches, 0) << "nothing merged";
    red->material->color = Color::rgb(0x20d040);
    desktop::Bitmap repainted = screenshot("world-batched-repainted");
    EXPECT_TRUE(greenish(pixel_over(repainted, {0, 1, -1.01f}))) << "a repaint not shown";

    red->object().set_local_position({-2.5f, 1, 0});
    desktop::Bitmap moved = screenshot("world-batched-moved");
    EXPECT_TRUE(greenish(pixel_over(moved, {-2.5f, 1, -1.01f}))) << "not drawn where it went";
    EXPECT_TRUE(bluish(pixel_over(moved, {0.2f, 1, 6.99f}))) << "still drawn where it was";

    blue->set_enabled(false);
    desktop::Bitmap off = screenshot("world-batched-off");
    EXPECT_FALSE(bluish(pixel_over(off, {3.5f, 3.5f, 6.99f}))) << "a switched-off mesh drawn";
}

// Pixels around a world point (a square 30 pixels wide) that pass `test`.
template <typename Test>
int pixels_around(const desktop::Bitmap& shot, const engine::Camera& cam, Vec3 world, Test test) {
    Vec3 p = cam.world_to_screen(world);
    int n = 0;
    for (int y = static_cast<int>(p.y) - 15; y < static_cast<int>(p.y) + 15; ++y)
        for (int x = static_cast<int>(p.x) - 15; x < static_cast<int>(p.x) + 15; ++x)
            n += x >= 0 && y >= 0 && x < shot.width && y < shot.height && test(shot.at(x, y));
    return n;
}

// Still meshes under one pattern in different colours are merged together: each keeps its own
// colour, and a repaint or a shift of the pattern on one of them shows on that one alone.
TEST_F(WorldWindowTest, MergedPatternsKeepEachColourAndFollowRepaintsAndShifts) {
    red->material->texture = "stripes";
    blue->material->texture = "stripes";
    run_seconds(1.0);
    ASSERT_GT(app_world()->last_frame().batches, 0) << "nothing merged";
    const Vec3 on_red{0, 1, -1.01f}, on_blue{3.5f, 3.5f, 6.99f};
    desktop::Bitmap merged = screenshot("world-patterns-merged");
    EXPECT_GT(pixels_around(merged, *camera, on_red, reddish), 150)
        << "the red one lost its colour";
    EXPECT_GT(pixels_around(merged, *camera, on_blue, bluish), 150)
        << "the blue one lost its colour";

    red->material->color = Color::rgb(0x20d040);
    desktop::Bitmap repainted = screenshot("world-patterns-repainted");
    EXPECT_GT(pixels_around(repainted, *camera, on_red, greenish), 150) << "a repaint not shown";
    EXPECT_GT(pixels_around(repainted, *camera, on_blue, bluish), 150) << "the other one repainted";

    red->material->texture_offset = {0.0625f, 0};  // half a stripe
    desktop::Bitmap shifted = screenshot("world-patterns-shifted");
    auto changed = [](const desktop::Bitmap& a, const desktop::Bitmap& b, const engine::Camera& cam,
                      Vec3 at) {
        int n = 0;
        Vec3 p = cam.world_to_screen(at);
        for (int y = static_cast<int>(p.y) - 15; y < static_cast<int>(p.y) + 15; ++y)
            for (int x = static_cast<int>(p.x) - 15; x < static_cast<int>(p.x) + 15; ++x)
                n += !(a.at(x, y) == b.at(x, y));
        return n;
    };
    EXPECT_GT(changed(repainted, shifted, *camera, on_red), 100) << "the shift not shown";
    EXPECT_EQ(changed(repainted, shifted, *camera, on_blue), 0) << "the other one shifted too";
}

// A merged mesh under a parent under its topmost object: a move of the parent between them
// moves the mesh, a move of the topmost object carries the whole batch along.
TEST_F(WorldWindowTest, MergedMeshesFollowTheObjectsAboveThem) {
    engine::Scene& s = game().scene();
    auto& group = s.create("Group");
    auto& arm = s.create("Arm", &group);
    arm.set_local_position({-3, 0, 0});
    auto& held = s.create("Held", &arm);
    held.set_local_position({0, 1, -4});
    held.add<MeshRenderer>(Mesh::box({1.2f, 1.2f, 1.2f}),
                           Material::make("held", Color::rgb(0xe03020)));
    run_seconds(1.0);
    ASSERT_GT(app_world()->last_frame().batches, 0) << "nothing merged";
    EXPECT_TRUE(reddish(pixel_over(screenshot("world-held"), {-3, 1, -4.61f})));

    arm.set_local_position({3, 0, 0});
    desktop::Bitmap moved = screenshot("world-held-arm-moved");
    EXPECT_TRUE(reddish(pixel_over(moved, {3, 1, -4.61f}))) << "the parent's move not shown";
    EXPECT_FALSE(reddish(pixel_over(moved, {-3, 1, -4.61f}))) << "still drawn where it was";

    run_seconds(1.0);  // merged again where it is now
    group.set_local_position({0, 0, 1.5f});
    desktop::Bitmap carried = screenshot("world-held-group-moved");
    EXPECT_TRUE(reddish(pixel_over(carried, {3, 1, -3.11f}))) << "the top object's move not shown";
    EXPECT_FALSE(reddish(pixel_over(carried, {3, 1.55f, -4.61f}))) << "still drawn where it was";

    // Handed to another topmost object (keeping its place), it goes where that one goes.
    auto& other = s.create("Other");
    run_seconds(1.0);
    held.set_parent(&other);
    run_seconds(1.0);
    EXPECT_TRUE(reddish(pixel_over(screenshot("world-held-handed-over"), {3, 1, -3.11f})));
    other.set_local_position({-6, 0, 0});
    desktop::Bitmap handed = screenshot("world-held-other-moved");
    EXPECT_TRUE(reddish(pixel_over(handed, {-3, 1, -3.11f}))) << "the new top's move not shown";
    EXPECT_FALSE(reddish(pixel_over(handed, {3, 1, -3.11f}))) << "still drawn where it was";
}

}  // namespace
