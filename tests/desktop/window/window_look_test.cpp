// The look of the world as a player meets it: the parking finish's bay, the garage's buses in
// the paint they drive in, rain, night under the street lamps, and the bus driving (screenshots
// in build/<preset>/screenshots/).
#include <SDL.h>

#include <algorithm>

#include "content/bus_fleet.h"
#include "desktop/window/career_fixture.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"

namespace {

using LookWindowTest = CareerWindowTest;

TEST_F(LookWindowTest, TheParkingFinishIsABayNotABlock) {
    game().prefs().set_int("PlevelComplete", 2);  // the second parking level open
    ASSERT_TRUE(reach_scene(1));
    ASSERT_TRUE(run_until([&] { return !find("FadeImage")->active_in_hierarchy(); }, 10));
    press("PlayPressed");
    press("SelectTruck");
    press("Parking_Selection");
    press("Select_parking_Level", 1);
    ASSERT_TRUE(reach_scene(2, 10));
    ASSERT_TRUE(run_until([&] { return button("StartGame") != nullptr; }, 10));
    run_seconds(3.5);
    press_key(SDLK_F9);  // the demo drives the lane to the finish
    engine::SceneObject* finish = game().scene().find_including_inactive("Finish");
    ASSERT_NE(finish, nullptr);
    ASSERT_TRUE(run_until([&] { return finish->child(0)->active_in_hierarchy(); }, 90))
        << "the bus never reached the finish";
    run_seconds(0.5);
    const desktop::Bitmap shot = screenshot("parking-finish");
    // In the middle of the bay the ground shows between its lines, where a block once stood.
    auto* view = finish->child(0)->get<engine::Camera>();
    engine::SceneObject* pad = finish->find_child("cubeRenderer");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(pad, nullptr);
    const engine::Vec3 p = view->world_to_screen(pad->position());
    const engine::Color marker =
        pad->find_child("Beacon")->get<engine::MeshRenderer>()->material->color;
    EXPECT_FALSE(pixels::near(shot.at(static_cast<int>(p.x), static_cast<int>(p.y)), marker, 40));
}

}  // namespace

namespace {

long saturation(const desktop::Bitmap& b, int x0, int y0) {
    long sum = 0;
    for (int y = y0; y < y0 + 10; ++y)
        for (int x = x0; x < x0 + 10; ++x) {
            const desktop::Rgb c = b.at(x, y);
            sum += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
        }
    return sum / 100;
}

long brightness(const desktop::Bitmap& b, int x0, int y0, int x1, int y1) {
    long sum = 0, n = 0;
    for (int y = y0; y < y1; y += 4)
        for (int x = x0; x < x1; x += 4, ++n) sum += b.at(x, y).r + b.at(x, y).g + b.at(x, y).b;
    return n ? sum / n : 0;
}

TEST_F(LookWindowTest, TheGarageShowsEachBusInThePaintItDrivesIn) {
    ASSERT_TRUE(reach_scene(1));
    ASSERT_TRUE(run_until([&] { return !find("FadeImage")->active_in_hierarchy(); }, 10));
    press("PlayPressed");
    for (int k = 0; k < content::kFleetSize; ++k) {
        SCOPED_TRACE(k);
        if (k > 0) press("Next");
        run_seconds(0.3);
        const desktop::Bitmap shot = screenshot("garage-bus-" + std::to_string(k));
        // The picture's flank, left of the door and under the windows.
        engine::SceneObject* picture = find("Bus " + std::to_string(k));
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(picture->active_in_hierarchy());
        const engine::Rect body = picture->find_child("Body")->get<engine::UiRect>()->canvas_rect();
        const engine::Vec2 at = window_point({body.x + body.w * 0.3f, body.y + body.h - 30});
        const engine::Color paint = engine::Color::rgb(content::bus_fleet()[k].livery.body);
        EXPECT_TRUE(
            pixels::near(shot.at(static_cast<int>(at.x), static_cast<int>(at.y)), paint, 20));
    }
}

TEST_F(LookWindowTest, RainNightAndDriving) {
    reach_level();
    if (HasFatalFailure()) return;
    press("StartGame");
    press_key(SDLK_F9);  // the demo drives
    run_seconds(4);
    auto& world = engine::render_world(game().scene());
    const desktop::Bitmap morning = screenshot("look-driving");

    gm->rain->set_active(true);
    run_seconds(1);
    const desktop::Bitmap rain = screenshot("look-rain");
    EXPECT_LT(saturation(rain, 980, 130), saturation(morning, 980, 130) / 2)
        << "the sky stays blue in the rain";
    // The road ahead of the bus: darker when wet.
    EXPECT_LT(brightness(rain, 400, 600, 880, 715), brightness(morning, 400, 600, 880, 715));
    gm->rain->set_active(false);

    // Night under the street lamps.
    gm->daylight->set_active(false);
    gm->lights->set_active(true);
    world.sky = gm->night;
    run_seconds(0.2);
    const desktop::Bitmap night = screenshot("look-night");
    EXPECT_LT(brightness(night, 0, 380, 1280, 715), brightness(morning, 0, 380, 1280, 715));
}

}  // namespace
