// A game pad's events turned into what the game reads: the stick and triggers are analog controls
// that steer, press the pedals and walk as far as they are pushed (no real pad: synthetic axis
// events), the buttons hold keys, the d-pad walks the focus over the buttons on screen, A presses
// the focused one, B and Start are the back key.
#include "desktop/gamepad.h"

#include <gtest/gtest.h>

#include "content/bus_fleet.h"
#include "content/ui_build.h"
#include "desktop/pad_prompts.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/physics/colliders.h"
#include "platform/store/memory_preference_store.h"
#include "platform/ui/panel_keys.h"
#include "platform/vehicle/drive_controls.h"
#include "platform/vehicle/vehicle.h"
#include "platform/walker/character.h"
#include "platform/walker/path_follow.h"
#include "support/bus_on_ground.h"
#include "support/test_engine.h"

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
            e, *game, [](void* t) { ++static_cast<GamepadTest*>(t)->escapes; }, this);
        game->frame(1.0 / 60);
    }
    void axis(SDL_GameControllerAxis a, float value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = value < -1 ? Sint16{-32768} : static_cast<Sint16>(value * 32767);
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
    int top = 0, middle = 0, right = 0, escapes = 0;
};

TEST_F(GamepadTest, StickAndTriggersAreAnalogPastTheirRestingPlayAndButtonsHoldKeys) {
    auto at = [&](const char* a) { return game->input().axis(a); };
    axis(SDL_CONTROLLER_AXIS_LEFTX, -0.08f);
    EXPECT_EQ(at("stick_x"), 0) << "a resting stick steers";
    axis(SDL_CONTROLLER_AXIS_LEFTX, -0.5f);
    EXPECT_NEAR(at("stick_x"), -0.45f, 0.06f);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 1);
    EXPECT_FLOAT_EQ(at("stick_x"), 1);
    axis(SDL_CONTROLLER_AXIS_LEFTX, -1.5f);  // SDL's -32768
    EXPECT_FLOAT_EQ(at("stick_x"), -1);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -0.9f);
    EXPECT_GT(at("stick_y"), 0.85f) << "stick up is forward";
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.5f);
    EXPECT_NEAR(at("throttle"), 0.5f, 0.05f);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
    EXPECT_FLOAT_EQ(at("brake"), 1);
    EXPECT_FALSE(held("left") || held("right") || held("up") || held("down") || held("w"))
        << "the analog controls hold no keys";

    SDL_Event down{};
    down.type = SDL_CONTROLLERBUTTONDOWN;
    down.cbutton.button = SDL_CONTROLLER_BUTTON_X;
    send(down);
    EXPECT_TRUE(held("space")) << "X is the handbrake";
    down.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    send(down);
    EXPECT_TRUE(held("r"));

    // A pad unplugged lets go of everything it held.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 12345;
    send(removed);
    EXPECT_FALSE(held("space") || held("r"));
    for (const char* a : {"stick_x", "stick_y", "throttle", "brake"}) EXPECT_EQ(at(a), 0) << a;

    // The horn sounds for as long as the left shoulder is held: it holds the horn's key.
    down.cbutton.button = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    send(down);
    EXPECT_TRUE(held("h"));
    SDL_Event up = down;
    up.type = SDL_CONTROLLERBUTTONUP;
    send(up);
    EXPECT_FALSE(held("h"));
    tap(SDL_CONTROLLER_BUTTON_START);
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(escapes, 2);
}

TEST_F(GamepadTest, TheDpadMovesTheFocusAndAPressesTheFocusedButton) {
    EXPECT_EQ(focused(), "none");
    tap(SDL_CONTROLLER_BUTTON_A);  // shows where the focus is first, presses nothing
    EXPECT_EQ(middle + top + right, 0);
    // The first focus lands on the middle button although Top was created before it.
    EXPECT_EQ(focused(), "middle");
    tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(focused(), "top");
    tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(focused(), "top") << "nothing further up";
    // Down goes from Top back to Middle, and from there right reaches Right.
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focused(), "right");
    tap(SDL_CONTROLLER_BUTTON_A);
    game->frame(1.0 / 60);
    EXPECT_EQ(right, 1);
    game->scene().find("Right")->set_active(false);
    // No frame runs between hiding the button and asking, so focused() itself has to notice that
    // the button is gone.
    EXPECT_EQ(focused(), "none") << "a hidden button keeps no focus";
}

// A panel with a default button (the game's list of them, as Return presses): A presses it with
// nothing focused, as a player at a pad expects of a panel's OK.
TEST_F(GamepadTest, APressesAShownPanelsDefaultButtonWithNothingFocused) {
    game->input_system<engine::PanelKeys>().confirm_operations = {"right"};
    tap(SDL_CONTROLLER_BUTTON_A);
    game->frame(1.0 / 60);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(middle + top, 0);
}

// The prompts a pad player sees: none until the pad is used (a stick at rest is not used), then
// "A" on what A presses (the panel's main button, or the button the d-pad focused) and "B" on the
// panel's back button.
TEST_F(GamepadTest, PromptsPutThePadsButtonsOnTheButtonsTheyPress) {
    auto& keys = game->input_system<engine::PanelKeys>();
    keys.confirm_operations = {"right"};
    keys.back_operations = {"top"};
    const auto rect_of = [&](const char* name) {
        return game->scene().find(name)->get<engine::UiRect>()->canvas_rect();
    };
    const auto prompts = [&] { return desktop::pad_prompts(*game, pads.focused(*game)); };
    EXPECT_TRUE(prompts().empty());
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0.05f);
    EXPECT_TRUE(prompts().empty()) << "a resting stick made the pad the input in use";

    axis(SDL_CONTROLLER_AXIS_LEFTY, 0.6f);
    using P = desktop::ButtonPrompt;
    EXPECT_EQ(prompts(), (std::vector<P>{{rect_of("Right"), "A"}, {rect_of("Top"), "B"}}));
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the focus shows, on the button nearest the middle
    EXPECT_EQ(prompts(), (std::vector<P>{{rect_of("Middle"), "A"}, {rect_of("Top"), "B"}}));
    game->scene().find("Top")->set_active(false);
    EXPECT_EQ(prompts(), (std::vector<P>{{rect_of("Middle"), "A"}}));
}

// A bus on flat ground with the driver's controls (no on-screen pieces needed), and a walker
// beside it; the pad's events go through the same Gamepads as in the window.
class PadDriveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.start([this](engine::Scene& s) {
            bus = &testing_support::bus_on_flat_ground(s);
            controls = &s.create("Controls").add<engine::DriveControls>();
            controls->vehicle = engine::Ref<engine::Vehicle>(bus->get<engine::Vehicle>());
            auto& w = s.create("Driver");
            w.set_position({-30, 0, 0});
            walker = &w.add<engine::Character>();
        });
        game.seconds(3);  // the bus settles on its springs
    }
    void axis(SDL_GameControllerAxis a, float value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = static_cast<Sint16>(value * 32767);
        pads.handle(
            e, *game, [](void*) {}, nullptr);
    }
    engine::Vehicle& vehicle() { return *bus->get<engine::Vehicle>(); }
    float steer() { return vehicle().applied_input().steer; }

    testing_support::TestEngine game;
    desktop::Gamepads pads;
    engine::SceneObject* bus = nullptr;
    engine::DriveControls* controls = nullptr;
    engine::Character* walker = nullptr;
};

TEST_F(PadDriveTest, TheStickSteersAsFarAsItIsPushedAndSpringsBackWhenLetGo) {
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0.5f);
    game.seconds(1);
    EXPECT_NEAR(steer(), 0.5f, 0.08f) << "half stick, standing";
    axis(SDL_CONTROLLER_AXIS_LEFTX, 1);
    game.seconds(1);
    EXPECT_FLOAT_EQ(steer(), 1) << "full stick is full lock";
    axis(SDL_CONTROLLER_AXIS_LEFTX, -0.25f);
    game.seconds(1);
    // Expects less than a quarter of the lock, because the play around the centre uses up part of
    // a small push.
    EXPECT_NEAR(steer(), -0.17f, 0.06f) << "a quarter to the left";
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    game.seconds(0.5);
    EXPECT_EQ(steer(), 0) << "let go, the wheels come straight";
    EXPECT_EQ(vehicle().requested(engine::DriveSource::Gamepad).steer, 0);

    // Keys still ramp as they did, and add to the stick.
    game->input().queue_key("right", true);
    game.frames(6);  // a tenth of a second
    // The stick is at rest, so this is the key's steering alone: about 0.22 after six frames, a
    // ramp and not a jump to 1.
    EXPECT_NEAR(steer(), 0.22f, 0.05f);
    game->input().queue_key("right", false);
    game.seconds(0.5);
    EXPECT_EQ(steer(), 0);
}

TEST_F(PadDriveTest, TriggersPressThePedalsAsFarAsTheyArePulled) {
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.5f);
    game.seconds(1);
    EXPECT_NEAR(vehicle().applied_input().throttle, 0.5f, 0.05f);
    game.seconds(3);
    // Four seconds at half throttle have passed by now, one before the throttle check and three
    // after it.
    const float half = vehicle().speed_kmh();
    EXPECT_GT(half, 3) << "half throttle does not drive";
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    game.seconds(4);
    const float full = vehicle().speed_kmh();
    EXPECT_GT(full, half + 5) << "full throttle is no faster than half";

    // At speed the middle of the stick is gentler, its ends still full lock.
    EXPECT_LT(controls->stick_steer(0.5f, full), 0.45f);
    // stick_steer() is asked directly with the speed just reached. Half stick gives under 0.45
    // there but exactly 0.5 at a standstill, and the ends stay at 1 so that full lock can be
    // reached at any of these speeds.
    EXPECT_FLOAT_EQ(controls->stick_steer(1, full), 1);
    EXPECT_FLOAT_EQ(controls->stick_steer(-1, full), -1);
    EXPECT_FLOAT_EQ(controls->stick_steer(0.5f, 0), 0.5f);

    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.3f);
    game.seconds(1);
    // A pull of 0.3 arrives as roughly 0.26, the trigger's resting play taken off.
    EXPECT_NEAR(vehicle().applied_input().brake, 0.26f, 0.05f);
    EXPECT_EQ(vehicle().applied_input().throttle, 0);
    EXPECT_LT(vehicle().speed_kmh(), full) << "the brake trigger does not slow the bus";
}

TEST_F(PadDriveTest, TheWalkerWalksWithTheStickAtThePaceItIsPushed) {
    const engine::Vec3 start = walker->object().position();
    axis(SDL_CONTROLLER_AXIS_LEFTY, -1);  // stick up
    game.seconds(2);
    EXPECT_NEAR(walker->speed(), walker->walk_speed, 0.05f);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -0.55f);
    game.seconds(1);
    // It takes 0.55 and not 0.5 to get half pace, since the first part of the travel is resting
    // play.
    EXPECT_NEAR(walker->speed(), walker->walk_speed / 2, 0.2f) << "half way up, half pace";
    EXPECT_GT(walker->object().position().z - start.z, 4);
    // The forward push has to be zeroed by its own event; moving the other axis leaves it in
    // place, and the walker would walk on while turning.
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 1);
    game.seconds(0.5);
    // Half a second at turn_speed degrees a second, turned into radians; 90 degrees a second would
    // give 45 degrees, about 0.785.
    EXPECT_NEAR(engine::heading_of(walker->object().rotation()),
                0.5f * walker->turn_speed * 3.14159f / 180, 0.05f)
        << "full stick right turns on the spot";
    EXPECT_NEAR(walker->speed(), 0, 0.01f);
}

}  // namespace
