// A junction's lights as a player meets them in a window: the head facing the bus coming up shows
// its way's light lit in its colour, the other two lamps dark (screenshot lights-junction in
// build/<preset>/screenshots/).
#include <SDL.h>

#include <algorithm>

#include "desktop/window/career_fixture.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/vehicle/vehicle.h"
#include "platform/walker/traffic_signal.h"

namespace {

using LightsWindowTest = CareerWindowTest;

// Career level 7 starts the bus on Avenue 2 heading north, 80 m short of the lit junction with
// Row 2; the demo drives it up to the junction.
TEST_F(LightsWindowTest, TheHeadFacingTheBusShowsItsWaysLight) {
    game().prefs().set_int("levelComplete", 7);
    reach_level(7);
    if (HasFatalFailure()) return;
    press("StartGame");
    press_key(SDLK_F9);  // the demo drives
    engine::SceneObject* junction = find("Lights_2_2");
    ASSERT_NE(junction, nullptr);
    const auto* signal = junction->get<engine::TrafficSignal>();
    ASSERT_NE(signal, nullptr);
    const float stop_line_z = junction->position().z - signal->stop_back;
    ASSERT_TRUE(run_until(
        [&] {
            engine::SceneObject* bus = gm->current_bus_object();
            return bus && bus->position().z > stop_line_z - 32;
        },
        40))
        << "the bus never came up to the junction";
    const engine::SignalAspect shown = signal->aspect(0);
    const desktop::Bitmap shot = screenshot("lights-junction");

    const engine::SceneObject* pole = junction->find_child("FromSouth");
    ASSERT_NE(pole, nullptr);
    const engine::SceneObject* head = pole->find_child("Head");
    ASSERT_NE(head, nullptr);
    const engine::Camera* camera = engine::main_camera(game().scene());
    ASSERT_NE(camera, nullptr);
    struct Lamp {
        const char* name;
        engine::SignalAspect aspect;
        bool (*lit)(desktop::Rgb);
    };
    const Lamp lamps[] = {
        {"Red", engine::SignalAspect::Red, [](desktop::Rgb c) { return c.r > 170 && c.g < 110; }},
        {"Amber", engine::SignalAspect::Amber,
         [](desktop::Rgb c) { return c.r > 170 && c.g > 110 && c.b < 90; }},
        {"Green", engine::SignalAspect::Green,
         [](desktop::Rgb c) { return c.g > 170 && c.r < 110; }},
    };
    for (const Lamp& lamp : lamps) {
        SCOPED_TRACE(lamp.name);
        const engine::Vec3 at = camera->world_to_screen(head->find_child(lamp.name)->position());
        ASSERT_GT(at.z, 0) << "behind the camera";
        const desktop::Rgb c = shot.at(static_cast<int>(at.x), static_cast<int>(at.y));
        const bool bright = std::max({c.r, c.g, c.b}) > 150;
        if (lamp.aspect == shown)
            EXPECT_TRUE(lamp.lit(c)) << int(c.r) << " " << int(c.g) << " " << int(c.b);
        else
            EXPECT_FALSE(bright) << int(c.r) << " " << int(c.g) << " " << int(c.b);
    }
}

// Stopped at the line on a red, the driver in the cab sees the red lit on the far side of the
// junction (the head over the lane hangs above the cab, out of sight), by day and at night, when
// the lit lamp still shines in its own colour over the dark street.
TEST_F(LightsWindowTest, FromTheCabAtTheLineTheFarHeadShowsTheRedByDayAndAtNight) {
    game().prefs().set_int("levelComplete", 7);
    reach_level(7);
    if (HasFatalFailure()) return;
    press("StartGame");
    engine::SceneObject* junction = find("Lights_2_2");
    ASSERT_NE(junction, nullptr);
    const auto* signal = junction->get<engine::TrafficSignal>();
    ASSERT_NE(signal, nullptr);
    const float stop_line_z = junction->position().z - signal->stop_back;
    // The demo drives up; the player takes the wheel 45 m short of the line and waits there for
    // a red, then drives up to the line on it and stops.
    press_key(SDLK_F9);
    ASSERT_TRUE(run_until(
        [&] {
            engine::SceneObject* bus = gm->current_bus_object();
            return bus && bus->position().z > stop_line_z - 45;
        },
        40))
        << "the bus never came up to the junction";
    press_key(SDLK_F9);
    const auto front_z = [&] {
        engine::SceneObject* bus = gm->current_bus_object();
        return bus->position().z + vehicle()->tuning.body_size.z / 2;
    };
    key(SDLK_DOWN, true);
    run_until([&] { return vehicle()->forward_speed_kmh() < 0.5f; }, 10);
    key(SDLK_DOWN, false);
    ASSERT_TRUE(run_until([&] { return signal->aspect(0) == engine::SignalAspect::Red; }, 40));
    // Up at a walking pace, then the brake a few metres short.
    bool up = false;
    run_until(
        [&] {
            const bool want = vehicle()->forward_speed_kmh() < 10;
            if (want != up) key(SDLK_UP, up = want);
            return front_z() > stop_line_z - 7;
        },
        30);
    key(SDLK_UP, false);
    key(SDLK_DOWN, true);
    run_until([&] { return vehicle()->forward_speed_kmh() < 0.5f; }, 10);
    key(SDLK_DOWN, false);
    ASSERT_LT(front_z(), stop_line_z) << "the bus ran over the line";
    ASSERT_GT(front_z(), stop_line_z - 8) << "the bus stopped far short of the line";
    ASSERT_EQ(signal->aspect(0), engine::SignalAspect::Red) << "the red was over too soon";

    // V: the cab view.
    press_key(SDLK_v);
    run_seconds(0.3);
    const engine::SceneObject* far = nullptr;
    for (const auto& head : signal->heads) {
        const engine::Vec3 facing = head->rotation() * engine::Vec3{0, 0, 1};
        const engine::Vec3 d = head->position() - gm->current_bus_object()->position();
        if (facing.z < -0.9f && d.z > 15) far = head.get();
    }
    ASSERT_NE(far, nullptr) << "no head across the junction facing the bus";
    const engine::Camera* camera = engine::main_camera(game().scene());
    ASSERT_NE(camera, nullptr);
    const auto red_at = [&](const desktop::Bitmap& shot) {
        const engine::Vec3 at = camera->world_to_screen(far->find_child("Red")->position());
        EXPECT_GT(at.z, 0) << "behind the camera";
        const engine::Vec2 w = frame_to_window({at.x, at.y});
        return shot.at(static_cast<int>(w.x), static_cast<int>(w.y));
    };
    const desktop::Rgb day = red_at(screenshot("lights-cab-at-line"));
    EXPECT_TRUE(day.r > 170 && day.g < 110) << int(day.r) << " " << int(day.g) << " " << int(day.b);

    gm->daylight->set_active(false);
    gm->lights->set_active(true);
    engine::render_world(game().scene()).sky = gm->night;
    run_seconds(0.2);
    const desktop::Rgb night = red_at(screenshot("lights-cab-at-line-night"));
    EXPECT_TRUE(night.r > 200 && night.g < 110)
        << int(night.r) << " " << int(night.g) << " " << int(night.b);
    // It glows: the head's dark face just beside the lamp takes its red.
    const engine::Vec3 beside = camera->world_to_screen(
        far->find_child("Red")->position() + far->rotation() * engine::Vec3{0.38f, 0, 0});
    const engine::Vec2 beside_at = frame_to_window({beside.x, beside.y});
    const desktop::Rgb glow =
        app->screenshot().at(static_cast<int>(beside_at.x), static_cast<int>(beside_at.y));
    EXPECT_GT(glow.r, glow.g + 40) << "no glow round the lit lamp: " << int(glow.r) << " "
                                   << int(glow.g) << " " << int(glow.b);
    // The dark lamps beside it go dark with the night.
    const engine::Vec3 amber = camera->world_to_screen(far->find_child("Amber")->position());
    const engine::Vec2 amber_at = frame_to_window({amber.x, amber.y});
    const desktop::Bitmap shot = app->screenshot();
    const desktop::Rgb off = shot.at(static_cast<int>(amber_at.x), static_cast<int>(amber_at.y));
    EXPECT_LT(std::max({off.r, off.g, off.b}), 45)
        << int(off.r) << " " << int(off.g) << " " << int(off.b);

    // V twice more: past the high view back to the chase view, the stop line before the bus.
    press_key(SDLK_v);
    press_key(SDLK_v);
    run_seconds(0.5);
    screenshot("lights-chase-at-line-night");
}

}  // namespace
