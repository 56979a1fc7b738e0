// A player with a game pad in the window: the pad's events arrive through SDL's queue as from a
// real pad; the buttons A and B press carry their names while the pad was used last, and a key
// press brings the screen back to the keys' look.
#include <SDL.h>

#include <algorithm>

#include "desktop/window/career_fixture.h"

namespace {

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
}

}  // namespace
