// The driving HUD played on a touch screen: SDL finger events, as a touch screen sends them,
// press the accelerator and the steer buttons with two fingers at once, drag the drawn steering
// wheel round (it turns on screen and springs back), and tap the pause button, with a second
// finger too while the first holds GO (screenshots touch-*.png in build/<preset>/screenshots/).
#include <SDL.h>

#include <cmath>

#include "desktop/window/career_fixture.h"
#include "platform/vehicle/drive_controls.h"
#include "platform/walker/path_follow.h"

namespace {

// Every touch in these tests goes through SDL's event queue, so a pushed event has no effect until
// the app next steps. The helpers take canvas coordinates, the space the HUD rectangles are laid
// out in, and finger() alone converts them for SDL.
class TouchWindowTest : public CareerWindowTest {
  protected:
    // A finger going down, moving or lifting at a canvas point.
    void finger(Uint32 type, SDL_FingerID id, engine::Vec2 canvas) {
        // SDL finger coordinates are fractions of the window, not pixels, hence the division by
        // the window's size: in a window 1280 wide, a point at x 640 is sent as 0.5.
        const engine::Vec2 w = window_point(canvas);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(app->window(), &ww, &wh);
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = w.x / static_cast<float>(ww);
        e.tfinger.y = w.y / static_cast<float>(wh);
        e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
        e.tfinger.windowID = SDL_GetWindowID(app->window());
        // This only queues the event; step or run the app before checking what it did.
        SDL_PushEvent(&e);
    }
    // EXPECT is used because ASSERT cannot return from a function with a result. A missing object
    // is recorded as a failure and gives the point (0, 0), so the test carries on.
    engine::Vec2 centre_of(const std::string& path) {
        engine::SceneObject* o = find(path);
        EXPECT_NE(o, nullptr) << path;
        EXPECT_TRUE(o && o->active_in_hierarchy()) << path << " is not shown";
        return o ? o->get<engine::UiRect>()->canvas_rect().center() : engine::Vec2{};
    }
    // The step between the two events puts the press and the lift in separate frames. The default
    // id 7 differs from fingers 1 and 2, which the tests keep held, so a tap does not lift one of
    // them.
    void tap(engine::Vec2 canvas, SDL_FingerID id = 7) {
        finger(SDL_FINGERDOWN, id, canvas);
        app->step(1.0 / 30);
        finger(SDL_FINGERUP, id, canvas);
        app->step(1.0 / 30);
    }
    // The ASSERT leaves only this helper: when the button is missing, the failure is recorded,
    // nothing is tapped and the calling test goes on.
    void tap_button(const std::string& operation, SDL_FingerID id = 7) {
        engine::Button* b = button(operation);
        ASSERT_NE(b, nullptr) << "no " << operation << " button shown";
        tap(b->object().get<engine::UiRect>()->canvas_rect().center(), id);
    }
    // In radians; the tests multiply differences by 57.29578 to compare degrees.
    float heading() { return engine::heading_of(vehicle()->object().rotation()); }
    engine::DriveControls* controls() {
        auto all = game().scene().all<engine::DriveControls>();
        return all.empty() ? nullptr : all.front();
    }

    // Where the wheel's yellow top mark is drawn, from the wheel's centre, in window pixels
    // (x right, y down); nothing found gives a huge value.
    engine::Vec2 drawn_mark(const desktop::Bitmap& shot, engine::Rect wheel_canvas) {
        // The rectangle is in canvas units and the screenshot in pixels, so the radius is scaled
        // before the search.
        const float s = game().screen().canvas_scale();
        const engine::Vec2 c = window_point(wheel_canvas.center());
        const float radius = wheel_canvas.w / 2 * s;
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = static_cast<int>(c.y - radius); y < static_cast<int>(c.y + radius); ++y)
            for (int x = static_cast<int>(c.x - radius); x < static_cast<int>(c.x + radius); ++x) {
                if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
                const float r =
                    std::hypot(static_cast<float>(x) - c.x, static_cast<float>(y) - c.y);
                // Only the outer ring is searched, which leaves out the hub and the corners of the
                // square: with a radius of 100 pixels, those from 75 to 100 count.
                if (r < 0.75f * radius || r > radius) continue;
                const desktop::Rgb p = shot.at(x, y);
                // Yellow is strong red and green with little blue: (230, 180, 60) passes, while
                // white fails on its blue and (195, 150, 80) fails because red leads blue by only
                // 115.
                if (p.r > 190 && p.g > 130 && p.b < 90 && p.r > p.b + 120) {
                    sx += x - c.x;
                    sy += y - c.y;
                    ++n;
                }
            }
        // Fewer than 20 pixels are taken for stray colour, which also keeps the division below
        // away from zero. Otherwise the result is the mean offset of the matching pixels.
        if (n < 20) return {1e6f, 1e6f};
        return {static_cast<float>(sx / n), static_cast<float>(sy / n)};
    }
};

TEST_F(TouchWindowTest, TwoFingersHoldTheAcceleratorAndASteerButtonAndATapPauses) {
    reach_level();
    if (HasFatalFailure()) return;
    tap_button("StartGame");
    run_seconds(0.5);
    ASSERT_NE(vehicle(), nullptr);
    ASSERT_EQ(controls()->scheme(), engine::DriveControls::Scheme::Buttons)
        << "the menu's default is the buttons";
    const engine::Vec2 go = centre_of("Vehicle_Canvas/mainController/Accelerator");
    const engine::Vec2 right = centre_of("Vehicle_Canvas/mainController/RightButton");
    const engine::SceneObject& bus = vehicle()->object();
    const engine::Vec3 start = bus.position();

    finger(SDL_FINGERDOWN, 1, go);
    run_seconds(3);
    EXPECT_GT(vehicle()->speed_kmh(), 5) << "a finger on GO does not drive";
    EXPECT_GT(engine::length(bus.position() - start), 3);
    // Taken once the bus is rolling and before any steering, as the base for the turn measured
    // below.
    const float straight = heading();
    finger(SDL_FINGERDOWN, 2, right);
    run_seconds(0.5);
    // Asking for the touch source alone shows what the fingers request, apart from any other
    // source of driving input.
    EXPECT_EQ(vehicle()->requested(engine::DriveSource::Touch).steer, 1);
    EXPECT_EQ(vehicle()->requested(engine::DriveSource::Touch).throttle, 1)
        << "the second finger let go of the accelerator";
    screenshot("touch-buttons-driving");
    run_seconds(1.5);
    // A turn of 0.1 radians is 5.7 degrees and passes; 0.08 is 4.6 and fails.
    EXPECT_GT(engine::signed_degrees((heading() - straight) * 57.29578f), 5)
        << "the bus did not turn right";
    finger(SDL_FINGERUP, 2, right);
    app->step(1.0 / 30);
    EXPECT_EQ(vehicle()->requested(engine::DriveSource::Touch).steer, 0);
    EXPECT_EQ(vehicle()->requested(engine::DriveSource::Touch).throttle, 1);

    // With GO still held, other fingers tap pause and then RESUME.
    tap_button("PausePress", 2);
    EXPECT_TRUE(gm->levelPausePanel->active_in_hierarchy()) << "a second finger's tap on pause";
    EXPECT_LT(game().clock().time_scale, 0.001);
    tap_button("ResumePress", 3);
    EXPECT_FALSE(gm->levelPausePanel->active_in_hierarchy()) << "a second finger's tap on RESUME";
    EXPECT_EQ(game().clock().time_scale, 1);
    EXPECT_EQ(vehicle()->requested(engine::DriveSource::Touch).throttle, 1)
        << "the taps let go of the accelerator";
    finger(SDL_FINGERUP, 1, go);
    app->step(1.0 / 30);
    // Comparing with a default DriveInput checks the whole request at once, so no control may stay
    // held after the last finger lifts.
    EXPECT_EQ(vehicle()->requested(engine::DriveSource::Touch), engine::DriveInput{});

    tap_button("PausePress");
    EXPECT_TRUE(gm->levelPausePanel->active_in_hierarchy()) << "the pause button's tap";
    EXPECT_LT(game().clock().time_scale, 0.001);
    screenshot("touch-paused");
    tap_button("ResumePress");
    EXPECT_FALSE(gm->levelPausePanel->active_in_hierarchy());
    EXPECT_EQ(game().clock().time_scale, 1);
}

TEST_F(TouchWindowTest, TheWheelDraggedByAFingerTurnsOnScreenAndTurnsTheBusThenSpringsBack) {
    reach_level();
    if (HasFatalFailure()) return;
    tap_button("StartGame");
    tap_button("setstering");  // the BUTTONS sign, tapped: the wheel
    // The wheel is judged by its pixels, so the cover must be gone before the first screenshot.
    ASSERT_TRUE(run_until([&] { return !find("FadeImage")->active_in_hierarchy(); }, 10))
        << "the start's cover stays over the HUD";
    ASSERT_NE(vehicle(), nullptr);
    engine::DriveControls* c = controls();
    ASSERT_EQ(c->scheme(), engine::DriveControls::Scheme::Wheel);
    // This one rectangle serves as the fixed frame for the drag's path and for all three readings
    // of the mark.
    const engine::Rect wheel = canvas_rect("Vehicle_Canvas/mainController/SteeringWheel");
    const engine::Vec2 go = centre_of("Vehicle_Canvas/mainController/Accelerator");
    EXPECT_FALSE(find("Vehicle_Canvas/mainController/LeftButton")->active_in_hierarchy());

    const engine::Vec2 upright = drawn_mark(screenshot("touch-wheel"), wheel);
    EXPECT_LT(std::abs(upright.x), 12) << "the wheel's mark is not drawn at its top";
    // Window y grows downwards, so a mark above the centre has a negative y.
    EXPECT_LT(upright.y, -wheel.h * 0.3f);

    finger(SDL_FINGERDOWN, 1, go);
    run_seconds(2);
    EXPECT_GT(vehicle()->speed_kmh(), 5);
    const float straight = heading();
    // Held at its top and pulled round to the right with a second finger.
    const engine::Vec2 top{wheel.x + wheel.w / 2, wheel.y + wheel.h * 0.1f},
        side{wheel.x + wheel.w * 0.9f, wheel.y + wheel.h / 2};
    finger(SDL_FINGERDOWN, 2, top);
    app->step(1.0 / 30);
    // The finger moves in ten small steps, one a frame, along the straight line between the
    // points. For a wheel 200 across at (0, 0) it goes from (100, 20) through (140, 60) to (180,
    // 100), a quarter turn clockwise about the centre.
    for (int i = 1; i <= 10; ++i) {
        finger(SDL_FINGERMOTION, 2, top + (side - top) * (static_cast<float>(i) / 10));
        app->step(1.0 / 30);
    }
    // The path sweeps 90 degrees, so 60 leaves room for some loss.
    EXPECT_GT(c->wheel_degrees(), 60) << "the wheel did not turn";
    EXPECT_GT(vehicle()->requested(engine::DriveSource::Touch).steer, 0.4f);
    EXPECT_EQ(vehicle()->requested(engine::DriveSource::Touch).throttle, 1);
    const engine::Vec2 turned = drawn_mark(screenshot("touch-wheel-turned"), wheel);
    EXPECT_GT(turned.x, 40) << "the drawn wheel did not turn with the drag";
    run_seconds(1.5);
    EXPECT_GT(engine::signed_degrees((heading() - straight) * 57.29578f), 5)
        << "the bus did not turn right";

    finger(SDL_FINGERUP, 2, side);
    // The return is given half a second, after which the angle must be exactly zero. Finger 1
    // still holds GO meanwhile.
    run_seconds(0.5);
    EXPECT_EQ(c->wheel_degrees(), 0) << "the wheel did not spring back";
    EXPECT_EQ(vehicle()->requested(engine::DriveSource::Touch).steer, 0);
    const engine::Vec2 back = drawn_mark(screenshot("touch-wheel-back"), wheel);
    EXPECT_LT(std::abs(back.x), 12);
    finger(SDL_FINGERUP, 1, go);
    app->step(1.0 / 30);
}

}  // namespace
