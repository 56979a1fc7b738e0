// A junction's lights as a player meets them in a window: the head facing the bus coming up shows
// its way's light lit in its colour, the other two lamps dark (screenshot lights-junction in
// build/<preset>/screenshots/).
#include <SDL.h>

#include <algorithm>

#include "desktop/window/career_fixture.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/walker/traffic_signal.h"

namespace {

using LightsWindowTest = CareerWindowTest;

// Career level 7 starts the bus on Avenue 2 heading north, 80 m short of the lit junction with
// Row 2; the demo drives it up to the junction.
TEST_F(LightsWindowTest, TheHeadFacingTheBusShowsItsWaysLight) {
    game().prefs().set_int("levelComplete", 7);
    ASSERT_TRUE(reach_scene(1));
    ASSERT_TRUE(run_until([&] { return !find("FadeImage")->active_in_hierarchy(); }, 10));
    press("PlayPressed");
    press("SelectTruck");
    press("Pick_And_Drop_Selection");
    press("Select_Level", 7);
    ASSERT_TRUE(reach_scene(2, 10));
    ASSERT_TRUE(run_until([&] { return button("StartGame") != nullptr; }, 10));
    run_seconds(3.5);
    press("StartGame");
    gm = game().scene().all<GameManager>().front();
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

}  // namespace
