// Commands that drive the engine's input and read poses, on a small scene of their own.
#include <gtest/gtest.h>

#include <sstream>

#include "app/runner.h"
#include "app/script.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

namespace {

// Counts what a component sees of the "up" key on the updates it gets. The input queries are
// bools, so each true adds one: held_frames grows for every update with the key down, downs and
// ups only on the edges.
class HeldCounter : public engine::Component {
  public:
    int held_frames = 0, downs = 0, ups = 0;
    void update() override {
        const auto& in = engine().input();
        held_frames += in.key_held("up");
        downs += in.key_went_down("up");
        ups += in.key_went_up("up");
    }
};

// The counter pointer does not own the component, and the button's handler captures this, so a
// Fixture must stay where it was built.
struct Fixture {
    testing_support::TestEngine e;
    HeldCounter* counter = nullptr;
    int presses = 0;
    std::ostringstream out, err;

    Fixture() {
        e.start([this](engine::Scene& s) {
            counter = &s.create("counter").add<HeldCounter>();
            auto& bus = s.create("bus");
            bus.set_local_position({1.5f, -0.25f, 20});
            bus.set_euler({0, 90, 0});
            auto& seat = s.create("seat", &bus);
            seat.set_local_position({0, 1, 2});  // 2 m ahead of the bus, which faces +x
            s.create("ok").add<engine::Button>().bind("Ok", [this] { ++presses; });
        });
    }
    int run(const std::string& text) {
        // A new Runner for each call, but the same engine and streams: key counts, presses and
        // printed text add up over the calls of one test.
        automation::Runner r(*e, {}, out, err);
        return r.run(automation::split_script(text));
    }
};

}  // namespace

TEST(EngineCommands, HoldKeepsTheKeyDownForItsSecondsThenReleasesIt) {
    Fixture f;
    ASSERT_EQ(f.run("hold up 0.5\n"), 0) << f.err.str();
    EXPECT_EQ(f.counter->downs, 1);
    EXPECT_EQ(f.counter->ups, 1);
    // Half a second at 60 frames a second: 0.5 * 60 = 30 updates.
    EXPECT_EQ(f.counter->held_frames, 30);
    EXPECT_FALSE(f.e->input().key_held("up"));
    EXPECT_EQ(f.run("hold up 0\n"), 0) << "a zero hold still shows the key for one frame";
    EXPECT_EQ(f.counter->held_frames, 31);
    // Status 2 is a line refused for its argument; a command that is well formed but fails, such
    // as a pose of an unknown object, gives 1.
    EXPECT_EQ(f.run("hold up soon\n"), 2);
    EXPECT_EQ(f.run("hold up -1\n"), 2);
}

TEST(EngineCommands, PrintPoseGivesWorldPositionAndEulerDegrees) {
    Fixture f;
    ASSERT_EQ(f.run("print pose bus\nprint pose bus/seat\n"), 0) << f.err.str();
    // The bus's 90 degree yaw turns the seat's local +z into world +x: 1.5 + 2 = 3.5, -0.25 + 1 =
    // 0.75, z stays 20.
    EXPECT_EQ(f.out.str(),
              "1.500 -0.250 20.000 0.000 90.000 0.000\n"
              "3.500 0.750 20.000 0.000 90.000 0.000\n");
    EXPECT_EQ(f.run("print pose nobody\n"), 1);
    EXPECT_NE(f.err.str().find("no object named \"nobody\""), std::string::npos);
}

TEST(EngineCommands, PressAndClickGoThroughTheInputStage) {
    Fixture f;
    // The click uses the name given to bind, the press the object's own name; both reach the same
    // handler.
    ASSERT_EQ(f.run("click Ok\npress ok\n"), 0) << f.err.str();
    EXPECT_EQ(f.presses, 2);
    EXPECT_EQ(f.e->clock().frame, 2u) << "each press runs the frame that carries it";
}
