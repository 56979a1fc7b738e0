// The on-screen driving controls under several fingers at once, headless: each finger holds the
// control it went down on until it lifts, so one holds the accelerator while another steers; a
// control held by one finger is not taken by another; the mouse still drives them when no finger
// is down.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "content/bus_fleet.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/physics/colliders.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/drive_controls.h"
#include "platform/vehicle/vehicle.h"
#include "support/bus_on_ground.h"
#include "support/test_engine.h"

namespace {

using engine::DriveSource;
using engine::SceneObject;
using engine::Touch;
using T = engine::PointerEvent::Type;

class TouchControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.start([this](engine::Scene& s) {
            bus = &testing_support::bus_on_flat_ground(s);
            auto& canvas = s.create("Canvas");
            canvas.add<engine::Canvas>();
            auto piece = [&](const char* name, engine::Vec2 centre, engine::Vec2 size) {
                return engine::Ref<SceneObject>(
                    &testing_support::hud_piece(s, canvas, name, centre, size));
            };
            controls = &s.create("Controls").add<engine::DriveControls>();
            controls->vehicle = engine::Ref<engine::Vehicle>(bus->get<engine::Vehicle>());
            controls->wheel = piece("Wheel", {200, 560}, {240, 240});
            controls->left = piece("Left", {120, 600}, {140, 140});
            controls->right = piece("Right", {300, 600}, {140, 140});
            controls->accelerate = piece("Accelerate", {1160, 580}, {140, 200});
            controls->brake = piece("Brake", {990, 600}, {140, 140});
            // Ordinary UI buttons beside the driving controls: the HUD's pause, a door button.
            for (auto [name, centre, count] :
                 {std::tuple{"Pause", engine::Vec2{1200, 60}, &pauses},
                  std::tuple{"Door", engine::Vec2{640, 200}, &doors}}) {
                auto& b = piece(name, centre, {120, 80})->add<engine::Button>();
                b.bind(name, [count] { ++*count; });
                (std::string(name) == "Pause" ? pause_button : door_button) = &b;
            }
        });
        game.seconds(1);
    }
    // Headless the screen is the reference canvas: canvas points are screen points.
    void finger(T type, std::int64_t id, engine::Vec2 at) {
        game->input().queue_touch(type, id, at);
    }
    const engine::DriveInput& touch() {
        return bus->get<engine::Vehicle>()->requested(DriveSource::Touch);
    }

    testing_support::TestEngine game;
    SceneObject* bus = nullptr;
    engine::DriveControls* controls = nullptr;
    int pauses = 0, doors = 0;
    engine::Button *pause_button = nullptr, *door_button = nullptr;
};

TEST_F(TouchControlsTest, EachFingerHoldsItsOwnControlUntilItLifts) {
    finger(T::Down, 1, {1160, 580});  // accelerator
    finger(T::Down, 2, {120, 600});   // left, in the same frame
    game.frames(2);
    EXPECT_EQ(touch().throttle, 1);
    EXPECT_EQ(touch().steer, -1);
    EXPECT_TRUE(controls->holds(*controls->accelerate)) << "drawn pressed";
    EXPECT_TRUE(controls->holds(*controls->left));
    EXPECT_FALSE(controls->holds(*controls->right));
    // A third finger on the accelerator takes nothing; the first slides off it and lets go of it.
    finger(T::Down, 3, {1150, 600});
    finger(T::Move, 1, {700, 300});
    game.frames(1);
    EXPECT_EQ(touch().throttle, 0) << "held by a finger no longer on it, or taken by another";
    EXPECT_FALSE(controls->holds(*controls->accelerate));
    finger(T::Up, 2, {120, 600});
    game.frames(1);
    EXPECT_EQ(touch().steer, 0);
    finger(T::Up, 1, {700, 300});
    finger(T::Up, 3, {1150, 600});
    game.frames(1);
    EXPECT_EQ(touch(), engine::DriveInput{});
    EXPECT_TRUE(game->input().touches().empty() || game->input().touches().front().lifted);
    game.frames(1);
    EXPECT_TRUE(game->input().touches().empty()) << "a lifted finger stays listed";

    // A tap that goes down and up within one frame presses nothing held.
    finger(T::Down, 4, {1160, 580});
    finger(T::Up, 4, {1160, 580});
    game.frames(1);
    EXPECT_EQ(touch().throttle, 0);
}

TEST_F(TouchControlsTest, OneFingerTurnsTheWheelWhileAnotherHoldsThePedal) {
    controls->select_scheme(0);
    game.frames(1);
    finger(T::Down, 1, {1160, 580});
    finger(T::Down, 2, {200, 440});  // the wheel's top
    game.frames(1);
    finger(T::Down, 3, {90, 560});   // the wheel again, by another finger: it stays with the first
    finger(T::Move, 2, {320, 560});  // a quarter turn clockwise
    game.frames(1);
    finger(T::Move, 3, {200, 680});
    game.frames(1);
    EXPECT_NEAR(controls->wheel_degrees(), 90, 1);
    EXPECT_EQ(touch().throttle, 1);
    EXPECT_GT(touch().steer, 0.6f);
    finger(T::Up, 2, {320, 560});
    finger(T::Up, 3, {200, 680});
    game.seconds(0.5);
    EXPECT_EQ(controls->wheel_degrees(), 0) << "let go, it springs back";
    EXPECT_EQ(touch().throttle, 1);
    finger(T::Up, 1, {1160, 580});

    // With no finger down, the mouse drives the controls as before.
    game.frames(2);
    game->input().queue_pointer(T::Down, {1160, 580});
    game.frames(1);
    EXPECT_EQ(touch().throttle, 1);
    game->input().queue_pointer(T::Up, {1160, 580});
    game.frames(1);
    EXPECT_EQ(touch().throttle, 0);
}

// Any finger taps a UI button, as the pointer does: pressed by the finger that went down on it
// and lifted over it. The first finger (sent as the pointer too) presses through the pointer,
// once; a finger holding the accelerator keeps holding it meanwhile.
TEST_F(TouchControlsTest, AnyFingerTapsAButtonWhileAnotherHoldsAControl) {
    constexpr engine::Vec2 kGo{1160, 580}, kPause{1200, 60}, kDoor{640, 200}, kAway{700, 330};
    struct Event {
        T type;
        std::int64_t id;
        engine::Vec2 at;
        bool pointer = false;  // the first finger: the front-end sends it as the pointer too
    };
    using Frame = std::vector<Event>;
    const struct {
        const char* name;
        std::vector<Frame> frames;
        int pauses, doors;
        float throttle;  // at the end
    } cases[] = {
        {"a second finger taps pause while the first holds GO",
         {{{T::Down, 1, kGo, true}}, {{T::Down, 2, kPause}}, {{T::Up, 2, kPause}}},
         1,
         0,
         1},
        {"a second finger taps a door button, down and up in one frame",
         {{{T::Down, 1, kGo, true}}, {{T::Down, 2, kDoor}, {T::Up, 2, kDoor}}},
         0,
         1,
         1},
        {"two fingers tap two buttons at once",
         {{{T::Down, 2, kPause}, {T::Down, 3, kDoor}}, {{T::Up, 3, kDoor}, {T::Up, 2, kPause}}},
         1,
         1,
         0},
        {"the pointer's finger presses once, through the pointer",
         {{{T::Down, 1, kPause, true}}, {{T::Up, 1, kPause, true}}},
         1,
         0,
         0},
        {"a finger that slides off before it lifts presses nothing",
         {{{T::Down, 1, kGo, true}},
          {{T::Down, 2, kPause}},
          {{T::Move, 2, kAway}},
          {{T::Up, 2, kAway}}},
         0,
         0,
         1},
        {"down on one button, up on another, presses neither",
         {{{T::Down, 2, kPause}}, {{T::Move, 2, kDoor}}, {{T::Up, 2, kDoor}}},
         0,
         0,
         0},
        {"a button held by one finger is not taken by another",
         {{{T::Down, 2, kPause}},
          {{T::Down, 3, kPause}},
          {{T::Up, 3, kPause}},
          {{T::Up, 2, kPause}}},
         1,
         0,
         0},
        {"a button held by the pointer is not taken by a finger",
         {{{T::Down, 1, kPause, true}},
          {{T::Down, 2, kPause}},
          {{T::Up, 2, kPause}},
          {{T::Up, 1, kPause, true}}},
         1,
         0,
         0},
        {"a finger taps a button twice within one frame",
         {{{T::Down, 1, kGo, true}},
          {{T::Down, 2, kDoor}, {T::Up, 2, kDoor}, {T::Down, 2, kDoor}, {T::Up, 2, kDoor}}},
         0,
         2,
         1},
        {"a finger lifts off a button and goes down on it again within one frame",
         {{{T::Down, 2, kPause}}, {{T::Up, 2, kPause}, {T::Down, 2, kPause}}, {{T::Up, 2, kPause}}},
         2,
         0,
         0},
        {"the GO finger's lift leaves the button finger's tap alone",
         {{{T::Down, 1, kGo, true}},
          {{T::Down, 2, kDoor}},
          {{T::Up, 1, kGo, true}},
          {{T::Up, 2, kDoor}}},
         0,
         1,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pauses = doors = 0;
        for (const Frame& frame : c.frames) {
            for (const Event& e : frame) {
                game->input().queue_touch(e.type, e.id, e.at, e.pointer);
                if (e.pointer) game->input().queue_pointer(e.type, e.at);
            }
            game.frames(1);
        }
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(doors, c.doors);
        EXPECT_EQ(touch().throttle, c.throttle);
        // Let go of everything before the next case.
        for (const Touch& t : std::vector<engine::Touch>(game->input().touches()))
            if (!t.lifted) finger(T::Up, t.id, kAway);
        if (game->input().pointer_held()) game->input().queue_pointer(T::Up, kAway);
        game.frames(2);
        EXPECT_FALSE(pause_button->held_down);
        EXPECT_FALSE(door_button->held_down);
    }
}

// A panel over the controls (the pause panel's dim over GO and the steer buttons) takes a finger
// or the mouse going down there, as it does over any button; a finger already holding a control
// when the panel opens keeps it. The panel's own button is pressed as usual.
TEST_F(TouchControlsTest, UiOverAControlTakesTheFingerGoingDownThere) {
    auto& panel = game->scene().create("PausePanel");
    panel.add<engine::Canvas>().sort_order = 10;
    auto& dim = game->scene().create("Dim", &panel);
    dim.add<engine::UiRect>().stretch = true;
    dim.add<engine::Image>();
    int resumes = 0;
    testing_support::hud_piece(game->scene(), panel, "RESUME", {640, 400}, {200, 80})
        .add<engine::Button>()
        .bind("ResumePress", [&] { ++resumes; });
    game.frames(1);

    finger(T::Down, 1, {1160, 580});  // GO
    finger(T::Down, 2, {120, 600});   // left
    game.frames(1);
    EXPECT_EQ(touch().throttle, 0);
    EXPECT_EQ(touch().steer, 0);
    EXPECT_FALSE(controls->holds(*controls->accelerate));
    finger(T::Up, 1, {1160, 580});
    finger(T::Up, 2, {120, 600});
    game.frames(2);
    game->input().queue_pointer(T::Down, {1160, 580});
    game.frames(1);
    EXPECT_EQ(touch().throttle, 0) << "the mouse";
    game->input().queue_pointer(T::Up, {1160, 580});
    finger(T::Down, 3, {640, 400});
    game.frames(1);
    finger(T::Up, 3, {640, 400});
    game.frames(1);
    EXPECT_EQ(resumes, 1);

    // The panel gone, GO is taken; a finger on it keeps it when the panel comes back.
    panel.set_active(false);
    game.frames(1);
    finger(T::Down, 4, {1160, 580});
    game.frames(1);
    EXPECT_EQ(touch().throttle, 1);
    panel.set_active(true);
    game.frames(1);
    EXPECT_EQ(touch().throttle, 1);
    finger(T::Up, 4, {1160, 580});
    game.frames(1);
    EXPECT_EQ(touch().throttle, 0);
}

// A button stays held, and drawn so, for the finger on it while other fingers come and go.
TEST_F(TouchControlsTest, AButtonStaysHeldByItsFingerWhileOthersLift) {
    finger(T::Down, 1, {1160, 580});
    finger(T::Down, 2, {1200, 60});
    game.frames(1);
    EXPECT_TRUE(pause_button->held_down);
    finger(T::Down, 3, {1200, 60});
    game.frames(1);
    finger(T::Up, 3, {1200, 60});
    finger(T::Up, 1, {1160, 580});
    game.frames(1);
    EXPECT_TRUE(pause_button->held_down) << "another finger's lift let go of it";
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(touch().throttle, 0);
    finger(T::Up, 2, {1200, 60});
    game.frames(1);
    EXPECT_FALSE(pause_button->held_down);
    EXPECT_EQ(pauses, 1);
}

TEST(InputAxes, AnalogControlsAreClampedAndKeepTheirPlaceUntilMoved) {
    testing_support::TestEngine game;
    game.start([](engine::Scene&) {});
    engine::Input& in = game->input();
    EXPECT_EQ(in.axis("stick_x"), 0) << "never moved";
    in.queue_axis("stick_x", 0.4f);
    in.queue_axis("throttle", 3);
    in.queue_axis("brake", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(in.axis("stick_x"), 0) << "applied only in the next input stage";
    game.frames(1);
    EXPECT_FLOAT_EQ(in.axis("stick_x"), 0.4f);
    EXPECT_FLOAT_EQ(in.axis("throttle"), 1);
    EXPECT_EQ(in.axis("brake"), 0);
    game.frames(3);
    EXPECT_FLOAT_EQ(in.axis("stick_x"), 0.4f);
}

}  // namespace
