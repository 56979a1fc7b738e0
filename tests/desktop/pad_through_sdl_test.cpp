// A pad as SDL sees one: a virtual game controller attached to SDL's joystick layer, its sticks,
// triggers and buttons moved there, SDL's own events handed to the same Gamepads the window's
// event loop hands them to, and the pad's motors run by the game's rumbles.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "desktop/gamepad.h"
#include "desktop/pad_prompts.h"
#include "desktop/virtual_pad.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/input_actions.h"
#include "platform/vehicle/drive_controls.h"
#include "platform/vehicle/vehicle.h"
#include "support/bus_on_ground.h"
#include "support/test_engine.h"

namespace {

// What the pad's motors were last asked for.
struct Motors {
    int calls = 0;
    Uint16 heavy = 0, light = 0;
};

int SDLCALL record_rumble(void* userdata, Uint16 heavy, Uint16 light) {
    auto* m = static_cast<Motors*>(userdata);
    ++m->calls;
    m->heavy = heavy;
    m->light = light;
    return 0;
}

// A bus standing on flat ground with the driver's controls, and one virtual pad plugged in.
class PadThroughSdl : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        const int index = testing_support::attach_virtual_pad(record_rumble, &motors);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        // A virtual pad's triggers are raw axes that rest at their low end.
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);

        game.start([this](engine::Scene& s) {
            bus = &testing_support::bus_on_flat_ground(s);
            controls = &s.create("Controls").add<engine::DriveControls>();
            controls->vehicle = engine::Ref<engine::Vehicle>(bus->get<engine::Vehicle>());
        });
        pump();           // the pad's arrival: Gamepads opens it
        game.seconds(3);  // the bus settles on its springs
    }
    void TearDown() override {
        pads.reset();
        if (joystick) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
            SDL_JoystickClose(joystick);
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // SDL's queued events through the pad layer, as the window's loop passes them, then a frame.
    void pump() {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            pads->handle(
                e, *game, [](void*) {}, nullptr);
        game.frames(1);
    }
    void move(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick, axis, value);
        pump();
    }
    // A trigger pulled this share of its way (SDL spreads the raw axis over the trigger's travel).
    void pull(SDL_GameControllerAxis trigger, float share) {
        move(trigger, static_cast<Sint16>(std::lround(-32768 + share * 65535)));
    }
    void press(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
        pump();
    }
    engine::Vehicle& vehicle() { return *bus->get<engine::Vehicle>(); }
    const engine::DriveInput& pad_request() {
        return vehicle().requested(engine::DriveSource::Gamepad);
    }

    Motors motors;
    SDL_Joystick* joystick = nullptr;
    testing_support::TestEngine game;
    std::unique_ptr<desktop::Gamepads> pads = std::make_unique<desktop::Gamepads>();
    engine::SceneObject* bus = nullptr;
    engine::DriveControls* controls = nullptr;
};

// The stick's steering for a standing bus, from SDL's raw values: nothing inside the resting
// play (a tenth of the travel), the rest spread from 0 at its edge to full lock at the end,
// left negative; and at speed the same ends with a gentler middle.
TEST_F(PadThroughSdl, TheStickSteersPastItsRestingPlayAlongItsCurve) {
    const struct {
        Sint16 raw;
        float standing;  // the steering asked for, standing
    } cases[] = {
        {0, 0},          {1500, 0},        {-3276, 0},      {3600, 0.011f},
        {6553, 0.111f},  {-6553, -0.111f}, {16384, 0.444f}, {-16384, -0.444f},
        {29490, 0.889f}, {32767, 1},       {-32768, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        move(SDL_CONTROLLER_AXIS_LEFTX, c.raw);
        EXPECT_NEAR(pad_request().steer, c.standing, 0.003f);
        // At 60 km/h and over: a blend of the straight line and its cube, so a small push is a
        // small correction; full stick still full lock, the sign kept.
        const float x = game->input().axis("stick_x");
        const float fast = controls->stick_steer(x, 80);
        EXPECT_NEAR(fast, 0.5f * c.standing + 0.5f * std::pow(c.standing, 3.0f), 0.003f);
        EXPECT_LE(std::abs(fast), std::abs(c.standing));
    }
    // Less than a fifth of the way, at speed, asks for less than half of what it asks standing.
    move(SDL_CONTROLLER_AXIS_LEFTX, 6553);
    EXPECT_LT(controls->stick_steer(game->input().axis("stick_x"), 80), 0.06f);
}

// The triggers from SDL to the wheels: half the accelerator trigger drives the bus slower than
// the whole, and the brake trigger stops it and then backs it up, as the down arrow does.
TEST_F(PadThroughSdl, TheTriggersDriveAsFarAsTheyArePulledAndTheBrakeBacksUpAtAStand) {
    pull(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.5f);
    EXPECT_NEAR(pad_request().throttle, 0.47f, 0.03f);
    game.seconds(4);
    const float half = vehicle().speed_kmh();
    pull(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    EXPECT_EQ(pad_request().throttle, 0);
    pull(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
    for (int i = 0; i < 60 * 8 && vehicle().forward_speed_kmh() > 0.5f; ++i) game.frames(1);
    ASSERT_LT(vehicle().forward_speed_kmh(), 0.5f) << "the brake has not stopped the bus";
    pull(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    game.seconds(3);

    // The same again from a stand, with the whole trigger.
    pull(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    EXPECT_FLOAT_EQ(pad_request().throttle, 1);
    game.seconds(4);
    const float full = vehicle().speed_kmh();
    EXPECT_GT(half, 2) << "half the trigger does not drive";
    EXPECT_GT(full, half * 1.3f) << "the whole trigger drives no faster than half";
    pull(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);

    game.seconds(1);
    pull(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
    game.seconds(12);
    EXPECT_LT(vehicle().forward_speed_kmh(), -1)
        << "held at a stand, the brake trigger does not back the bus up";
}

// The pad's buttons through SDL: the view button is the camera key, and any button (or a stick
// pushed past its play) makes the pad what the prompts name; a stick at rest does not.
TEST_F(PadThroughSdl, TheViewButtonCyclesTheCameraAndThePadBecomesWhatThePromptsName) {
    EXPECT_EQ(game->input().last_used(), engine::InputKind::Keys);
    move(SDL_CONTROLLER_AXIS_LEFTX, 2000);  // resting play
    EXPECT_EQ(game->input().last_used(), engine::InputKind::Keys);
    press(SDL_CONTROLLER_BUTTON_BACK, true);
    EXPECT_TRUE(engine::held(game->input(), engine::Action::CycleCamera));
    EXPECT_EQ(game->input().last_used(), engine::InputKind::Pad);
    press(SDL_CONTROLLER_BUTTON_BACK, false);
    EXPECT_FALSE(engine::held(game->input(), engine::Action::CycleCamera));

    game->input().note_used(engine::InputKind::Keys);  // as the window does at a key press
    pull(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.6f);
    EXPECT_EQ(game->input().last_used(), engine::InputKind::Pad);
}

// The game's rumbles reach the pad's motors: a knock hard on both, a stop soft and light.
TEST_F(PadThroughSdl, TheGamesRumblesRunThePadsMotors) {
    pads->rumble(engine::Rumble::Hit);
    ASSERT_EQ(motors.calls, 1);
    const Uint16 hit_heavy = motors.heavy, hit_light = motors.light;
    pads->rumble(engine::Rumble::Stop);
    ASSERT_EQ(motors.calls, 2);
    EXPECT_GT(hit_heavy, 0x8000);
    EXPECT_GT(hit_light, 0x8000);
    EXPECT_LT(motors.heavy, hit_heavy);
    EXPECT_LT(motors.light, hit_light);
    EXPECT_GT(motors.light, 0);

    // Unplugged, the pad is closed: nothing is sent to it any more.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    pump();
    pads->rumble(engine::Rumble::Hit);
    EXPECT_EQ(motors.calls, 2);
}

}  // namespace
