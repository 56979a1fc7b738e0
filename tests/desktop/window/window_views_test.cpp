// The driving views in the window, picked with the V key as a player does: from the cab the road
// ahead shows over the dashboard (the bus's own body does not hide it) with the rear-view mirror
// at the top at medium quality, and the high view looks down on the bus (screenshots views-*.png
// in build/<preset>/screenshots/).
#include <SDL.h>

#include "desktop/window/career_fixture.h"
#include "missions/GameManager.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_camera.h"

namespace {

using engine::Color;

class ViewsWindowTest : public CareerWindowTest {
  protected:
    void press_v() {
        key(SDLK_v, true);
        run_seconds(0.1);
        key(SDLK_v, false);
        run_seconds(0.4);
    }
    engine::VehicleCamera::View view() { return gm->vehicleCamera->view; }
    // The window rectangle of a canvas rectangle (the window shows the canvas 1:1 scaled).
    engine::Rect on_screen(engine::Rect canvas) {
        const engine::Screen& s = game().screen();
        const engine::Vec2 a = s.canvas_to_screen({canvas.x, canvas.y}),
                           b = s.canvas_to_screen({canvas.x + canvas.w, canvas.y + canvas.h});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
};

TEST_F(ViewsWindowTest, TheCabViewWithItsMirrorAndTheHighView) {
    reach_level();
    if (HasFatalFailure()) return;
    game().device().set_quality_level(2);
    press("StartGame");
    run_seconds(1);
    const desktop::Bitmap chase = screenshot("views-chase");

    press_v();
    ASSERT_EQ(view(), engine::VehicleCamera::View::Cab);
    const desktop::Bitmap cab = screenshot("views-cab-with-mirror");
    // Through the windscreen: the middle of the screen is the road and the city, not the bus's
    // yellow paint or its dark glass filling the view.
    const engine::Rect middle{cab.width * 0.3f, cab.height * 0.25f, cab.width * 0.4f,
                              cab.height * 0.3f};
    EXPECT_LT(pixels::share_near(cab, middle, Color::rgb(0x2a3b4c)), 0.5) << "the glass hides it";
    EXPECT_GT(pixels::distinct_colours(cab), 40);
    // The mirror: a framed second view at the top, showing the world behind.
    engine::SceneObject* frame = find("RearMirrorFrame");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->active_in_hierarchy()) << "no mirror at medium quality";
    const engine::Rect glass = on_screen(frame->get<engine::UiRect>()->canvas_rect());
    const engine::Rect rim{glass.x, glass.y - 5, glass.w, 3};
    EXPECT_GT(pixels::share_near(cab, rim, Color::rgb(0x15171A), 20), 0.8) << "no frame";
    const engine::Rect inside{glass.x + 4, glass.y + 4, glass.w - 8, glass.h - 8};
    EXPECT_LT(pixels::share_near(cab, inside, Color::rgb(0x15171A), 20), 0.3) << "nothing in it";

    press_v();
    ASSERT_EQ(view(), engine::VehicleCamera::View::High);
    run_seconds(0.5);
    const desktop::Bitmap high = screenshot("views-high");
    EXPECT_FALSE(find("RearMirrorFrame")->active_in_hierarchy());
    EXPECT_GT(pixels::distinct_colours(high), 20);

    press_v();
    EXPECT_EQ(view(), engine::VehicleCamera::View::Chase);

    // The double decker's cab, the level played again with it: the choice kept, the cab shown.
    press_v();
    game().prefs().set_int("Truck", 3);
    gm->Restart();
    ASSERT_TRUE(run_until([&] { return !game().pending_scene(); }, 10));
    ASSERT_TRUE(reach_scene(2, 10));
    run_seconds(3.5);  // the cover lifts
    gm = game().scene().all<GameManager>().front();
    gm->StartGame();
    run_seconds(1);
    ASSERT_EQ(view(), engine::VehicleCamera::View::Cab);
    const desktop::Bitmap decker = screenshot("views-cab-double-decker");
    EXPECT_LT(pixels::share_near(decker, middle, Color::rgb(0x2a3b4c)), 0.5)
        << "the glass hides it";
}

// At low quality the cab has no mirror.
TEST_F(ViewsWindowTest, TheCabHasNoMirrorAtLowQuality) {
    reach_level();
    if (HasFatalFailure()) return;
    game().device().set_quality_level(0);
    press("StartGame");
    run_seconds(0.5);
    press_v();
    ASSERT_EQ(view(), engine::VehicleCamera::View::Cab);
    EXPECT_FALSE(find("RearMirrorFrame")->active_in_hierarchy());
    EXPECT_FALSE(find("RearMirror")->active_in_hierarchy());
    screenshot("views-cab-low-quality");
}

}  // namespace
