// A game pad's events turned into the keys and presses the game already reads: the stick and
// triggers hold the driving keys, the d-pad walks the focus over the buttons on screen, A presses
// the focused one, B and Start are the back key.
#include "desktop/gamepad.h"

#include <gtest/gtest.h>

#include "content/ui_build.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/memory_preference_store.h"

namespace {

using content::ui::button;
using content::ui::centered;

class GamepadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game = std::make_unique<engine::Engine>(
            std::make_unique<engine::MemoryPreferenceStore>(),
            engine::headless_services(engine::AdsMode::None, 4096));
        game->set_scene_table({[this](engine::Scene& s) {
            auto& c = content::ui::canvas(s, "Canvas");
            button(c, "Top", "TOP", centered({0, -150}, {200, 60}), "top", [this] { ++top; });
            button(c, "Middle", "MID", centered({0, 0}, {200, 60}), "middle", [this] { ++middle; });
            button(c, "Right", "RIGHT", centered({400, 0}, {200, 60}), "right",
                   [this] { ++right; });
        }});
        game->start(0);
        game->frame(1.0 / 60);
    }
    void send(SDL_Event e) {
        pads.handle(
            e, *game, [](void* t) { ++static_cast<GamepadTest*>(t)->escapes; },
            [](void* t) { ++static_cast<GamepadTest*>(t)->horns; }, this);
        game->frame(1.0 / 60);
    }
    void axis(SDL_GameControllerAxis a, float value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = static_cast<Sint16>(value * 32767);
        send(e);
    }
    void tap(SDL_GameControllerButton b) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = static_cast<Uint8>(b);
        send(e);
        e.type = SDL_CONTROLLERBUTTONUP;
        send(e);
    }
    bool held(const char* key) { return game->input().key_held(key); }
    std::string focused() {
        engine::Button* b = pads.focused(*game);
        return b ? b->operation : "none";
    }

    std::unique_ptr<engine::Engine> game;
    desktop::Gamepads pads;
    int top = 0, middle = 0, right = 0, escapes = 0, horns = 0;
};

TEST_F(GamepadTest, StickAndTriggersHoldTheDrivingKeysPastTheirRestingPlay) {
    axis(SDL_CONTROLLER_AXIS_LEFTX, -0.2f);
    EXPECT_FALSE(held("left")) << "a resting stick steers";
    axis(SDL_CONTROLLER_AXIS_LEFTX, -0.9f);
    EXPECT_TRUE(held("left"));
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0.8f);
    EXPECT_FALSE(held("left"));
    EXPECT_TRUE(held("right"));
    axis(SDL_CONTROLLER_AXIS_LEFTY, -0.9f);
    EXPECT_TRUE(held("w")) << "stick up walks forward";
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    EXPECT_TRUE(held("up"));
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.7f);
    EXPECT_FALSE(held("up"));
    EXPECT_TRUE(held("down"));
    tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    tap(SDL_CONTROLLER_BUTTON_START);
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(horns, 1);
    EXPECT_EQ(escapes, 2);
}

TEST_F(GamepadTest, TheDpadMovesTheFocusAndAPressesTheFocusedButton) {
    EXPECT_EQ(focused(), "none");
    tap(SDL_CONTROLLER_BUTTON_A);  // shows where the focus is first, presses nothing
    EXPECT_EQ(middle + top + right, 0);
    EXPECT_EQ(focused(), "middle");
    tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(focused(), "top");
    tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(focused(), "top") << "nothing further up";
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focused(), "right");
    tap(SDL_CONTROLLER_BUTTON_A);
    game->frame(1.0 / 60);
    EXPECT_EQ(right, 1);
    game->scene().find("Right")->set_active(false);
    EXPECT_EQ(focused(), "none") << "a hidden button keeps no focus";
}

}  // namespace
