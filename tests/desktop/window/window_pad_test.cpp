// A player with a game pad in the window: the pad's events arrive through SDL's queue as from a
// real pad; the buttons A and B press carry their names while the pad was used last, a key press,
// a click or a touch brings the screen back to its own look, A presses START and the view button
// cycles the view.
#include <SDL.h>

#include <algorithm>
#include <functional>

#include "desktop/pad_prompts.h"
#include "desktop/virtual_pad.h"
#include "desktop/window/career_fixture.h"
#include "platform/vehicle/vehicle_camera.h"

namespace {

int SDLCALL count_rumble(void* calls, Uint16, Uint16) {
    ++*static_cast<int*>(calls);
    return 0;
}

class PadWindowTest : public CareerWindowTest {
  protected:
    void pad_button(SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(b);
        SDL_PushEvent(&e);
        app->step(1.0 / 30);
    }
    void pad_axis(SDL_GameControllerAxis a, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = value;
        SDL_PushEvent(&e);
        app->step(1.0 / 30);
    }
    // The share of the badge's frame colour at the top-left corner of `b` (where its pad
    // button's name goes).
    double badge_at(const desktop::Bitmap& shot, const engine::Button& b) {
        const engine::Rect r = b.object().get<engine::UiRect>()->canvas_rect();
        const engine::Vec2 tl = window_point({std::max(0.0f, r.x - 14), std::max(0.0f, r.y - 14)});
        const float s = game().screen().canvas_scale();
        return pixels::share_near(shot, {tl.x, tl.y, 40 * s, 40 * s}, engine::Color::rgb(0xF2A33A),
                                  10);
    }
};

TEST_F(PadWindowTest, PromptsNameThePadsButtonsAfterThePadAndTheKeysAfterAKey) {
    reach_level();
    engine::Button* start = button("StartGame");
    ASSERT_NE(start, nullptr);
    const desktop::Bitmap keys_look = screenshot("pad-prompt-keys");
    EXPECT_LT(badge_at(keys_look, *start), 0.05) << "a pad's prompt before any pad was used";

    pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 2000);  // a stick at rest is not the player's hands
    EXPECT_LT(badge_at(app->screenshot(), *start), 0.05);

    pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
    pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    const desktop::Bitmap pad_look = screenshot("pad-prompt-a-start");
    EXPECT_GT(badge_at(pad_look, *start), 0.2) << "no \"A\" on START after the pad was used";

    // A key press: the keys' look again, the badge gone.
    key(SDLK_LEFT, true);
    app->step(1.0 / 30);
    key(SDLK_LEFT, false);
    app->step(1.0 / 30);
    EXPECT_LT(badge_at(app->screenshot(), *start), 0.05) << "the pad's prompt outlived a key";

    // A presses the button it names.
    pad_button(SDL_CONTROLLER_BUTTON_A, true);
    pad_button(SDL_CONTROLLER_BUTTON_A, false);
    ASSERT_TRUE(run_until([&] { return gm->gameStart; }, 3)) << "A did not press START";

    // The view button, as V, cycles the driving view.
    const auto before = gm->vehicleCamera->view;
    pad_button(SDL_CONTROLLER_BUTTON_BACK, true);
    pad_button(SDL_CONTROLLER_BUTTON_BACK, false);
    EXPECT_EQ(gm->vehicleCamera->view, engine::VehicleCamera::next_view(before));
}

// A player who puts the pad down for the mouse or the screen: the first click or touch takes the
// pad's names off the buttons (B on the pause button while driving), and the pad brings them back.
TEST_F(PadWindowTest, PromptsGoWhenThePlayerTurnsToTheMouseOrATouch) {
    reach_level();
    pad_button(SDL_CONTROLLER_BUTTON_A, true);
    pad_button(SDL_CONTROLLER_BUTTON_A, false);
    ASSERT_TRUE(run_until([&] { return gm->gameStart; }, 3)) << "A did not press START";
    engine::Button* pause = button("PausePress");
    ASSERT_NE(pause, nullptr);
    const auto pedal = [&](const char* name) {
        engine::SceneObject* o = find(name);
        EXPECT_TRUE(o && o->active_in_hierarchy()) << name << " is not shown";
        return window_point(o ? o->get<engine::UiRect>()->canvas_rect().center() : engine::Vec2{});
    };
    const auto finger = [&](Uint32 type, engine::Vec2 at) {
        int w = 0, h = 0;
        SDL_GetWindowSize(app->window(), &w, &h);
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 3;
        e.tfinger.x = at.x / static_cast<float>(w);
        e.tfinger.y = at.y / static_cast<float>(h);
        e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
        e.tfinger.windowID = SDL_GetWindowID(app->window());
        SDL_PushEvent(&e);
    };
    struct Way {
        const char* name;
        std::function<void(bool down)> press;
    };
    const Way ways[] = {
        {"the mouse on GO",
         [&](bool down) {
             push_mouse(SDL_MOUSEMOTION, pedal("Accelerator"));
             push_mouse(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, pedal("Accelerator"));
         }},
        {"a finger on BRAKE",
         [&](bool down) { finger(down ? SDL_FINGERDOWN : SDL_FINGERUP, pedal("Brake")); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        pad_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        pad_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        EXPECT_GT(badge_at(app->screenshot(), *pause), 0.2)
            << "no \"B\" on the pause button while the pad is in use";
        way.press(true);
        app->step(1.0 / 30);
        const desktop::Bitmap held = screenshot("pad-prompt-gone-after-touch");
        EXPECT_LT(badge_at(held, *pause), 0.05) << "the pad's prompt outlived " << way.name;
        way.press(false);
        app->step(1.0 / 30);
        EXPECT_LT(badge_at(app->screenshot(), *pause), 0.05);
    }
}

// The game's rumbles reach a pad plugged into the window's SDL (a virtual one here), once it is
// in the player's hands: while the keys were used last it stays still.
TEST_F(PadWindowTest, ThePadInUseRumblesAndOneBesideTheKeysStaysStill) {
    ASSERT_TRUE(reach_scene(1));
    int calls = 0;
    const int index = testing_support::attach_virtual_pad(count_rumble, &calls);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    run_seconds(0.2);  // the window hears of the pad and opens it

    game().device().rumble(engine::Rumble::Hit);
    EXPECT_EQ(calls, 0) << "a pad nobody used rumbled";
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    run_seconds(0.1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0);
    run_seconds(0.1);
    game().device().rumble(engine::Rumble::Stop);
    EXPECT_EQ(calls, 1) << "the pad in use did not rumble";

    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
}

}  // namespace

// A menu standing still is not drawn again, but a pad picked up there is shown at once: the
// badges naming the pad's buttons come up, and go again at a key press, with nothing else changed.
TEST_F(PadWindowTest, APadPickedUpInAStillMenuShowsItsPromptsAtOnce) {
    ASSERT_TRUE(reach_scene(1));
    ASSERT_TRUE(run_until([&] { return !find("FadeImage")->active_in_hierarchy(); }, 10));
    run_seconds(1);
    const long still = app->frames_drawn();
    run_seconds(0.5);
    ASSERT_EQ(app->frames_drawn(), still) << "the still menu is drawn again and again";

    pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
    pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    ASSERT_FALSE(desktop::pad_prompts(game(), nullptr).empty()) << "the menu has no prompts";
    const long with_pad = app->frames_drawn();
    EXPECT_GT(with_pad, still) << "the pad's prompts wait for something else to change";

    key(SDLK_LEFT, true);
    app->step(1.0 / 30);
    key(SDLK_LEFT, false);
    app->step(1.0 / 30);
    EXPECT_GT(app->frames_drawn(), with_pad) << "the pad's prompts outlive a key on screen";
}
