// Stops and coins as a player meets them in the window: the first stop's signpost seen down the
// road from 100 m behind the bus, the children waiting at the stop, and a coin's sparkle as the
// bus takes it (screenshots stop-from-afar.png, stop-children.png and coin-sparkle.png in
// build/<preset>/screenshots/).
#include <SDL.h>

#include <algorithm>

#include "desktop/window/career_fixture.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/vehicle_camera.h"

namespace {

using StopsWindowTest = CareerWindowTest;

// Pixels near `colour` in the 9 x 9 square around a window point.
int near_around(const desktop::Bitmap& b, engine::Vec3 at, engine::Color colour, int tolerance) {
    int hits = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y) + dy;
            if (x >= 0 && y >= 0 && x < b.width && y < b.height)
                hits += pixels::near(b.at(x, y), colour, tolerance);
        }
    return hits;
}

TEST_F(StopsWindowTest, TheStopIsSeenFromAfarAndItsChildrenUpClose) {
    reach_level();
    if (HasFatalFailure()) return;
    press("StartGame");
    run_seconds(0.5);
    engine::SceneObject* stop = gm->myLevels[0].Level->find_descendant("Stop1/Trigger");
    ASSERT_NE(stop, nullptr);
    ASSERT_TRUE(stop->active_in_hierarchy()) << "the first stop is shown from the start";
    engine::SceneObject* post = stop->find_descendant("cubeRenderer/Beacon");
    ASSERT_NE(post, nullptr);

    // Past the turn's checkpoint, then 100 m back down the stop's road, in its lane: the arrow
    // points at the stop.
    engine::SceneObject* bus = gm->current_bus_object();
    engine::SceneObject* checkpoint = gm->myLevels[0].Level->find_descendant("Route/Checkpoint1");
    ASSERT_NE(checkpoint, nullptr);
    bus->set_position(checkpoint->position() + engine::Vec3{0, 0.8f, 0});
    bus->set_rotation(checkpoint->rotation());
    run_seconds(0.5);
    engine::Vec3 at = stop->position() - stop->rotation() * engine::Vec3{0, 0, 100};
    at.y = 2.8f;
    bus->set_position(at);
    bus->set_rotation(stop->rotation());
    run_seconds(3);
    const desktop::Bitmap afar = screenshot("stop-from-afar");
    engine::Camera* camera = engine::main_camera(game().scene());
    ASSERT_NE(camera, nullptr);
    const auto* sign = post->get<engine::MeshRenderer>();
    // The diamond's middle, 2 m under the sign's top.
    const engine::Vec3 middle = post->position() + engine::Vec3{0, sign->mesh->bounds.max.y - 2, 0};
    const engine::Vec3 p = camera->world_to_screen(middle);
    ASSERT_GT(p.z, 0);
    // Unlit: its colour and the light it gives off, whatever the sun, a little fogged from afar.
    const engine::Color base = sign->material->drawn_color(), glow = sign->material->emission();
    const engine::Color lit{std::min(1.0f, base.r + glow.r), std::min(1.0f, base.g + glow.g),
                            std::min(1.0f, base.b + glow.b), 1};
    EXPECT_GT(near_around(afar, p, lit, 90), 4)
        << "no sign in the stop's colour at " << p.x << ", " << p.y;

    // On to the stop as a player drives, and the children waiting at the door.
    ASSERT_TRUE(play_to_first_stop(60)) << "the bus never reached the stop";
    run_seconds(0.5);
    screenshot("stop-children");
    // And up close, as a player meets them walking to the door.
    press("OpenDoorPanel");
    run_seconds(0.8);
    engine::SceneObject* child = gm->myLevels[0].Level->find_descendant("Stop1/stundents/Child1");
    ASSERT_NE(child, nullptr);
    const engine::Vec3 face = child->rotation() * engine::Vec3{0, 0, 1};
    const engine::Vec3 eye = child->position() + face * 3.2f + engine::Vec3{0, 1.6f, 0};
    gm->SecCamera->set_position(eye);
    gm->SecCamera->set_rotation(
        engine::look_rotation(child->position() + engine::Vec3{0, 0.8f, 0} - eye));
    run_seconds(1.0 / 30);
    screenshot("stop-children-close");
}

TEST_F(StopsWindowTest, ACoinTakenSparkles) {
    reach_level();
    if (HasFatalFailure()) return;
    restart_level(true, false, 2);  // coins line Row 3 ahead of the bus
    if (HasFatalFailure()) return;
    press("StartGame");
    key(SDLK_UP, true);
    ASSERT_TRUE(run_until([&] { return gm->coinsTaken > 0; }, 20)) << "no coin taken";
    key(SDLK_UP, false);
    run_seconds(0.35);
    engine::SceneObject* sparkle = game().scene().find("CoinSparkle");
    ASSERT_NE(sparkle, nullptr) << "no sparkle where the coin was";
    screenshot("coin-sparkle");
}

}  // namespace
