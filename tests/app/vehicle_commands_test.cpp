// `expect speed below/above` and `expect camera`, on a small driving scene of their own.
#include <gtest/gtest.h>

#include <sstream>

#include "app/runner.h"
#include "app/script.h"
#include "content/bus_fleet.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"
#include "platform/vehicle/drive_controls.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_camera.h"
#include "support/test_engine.h"

namespace {

// Runs short command scripts against a small headless scene and checks the exit code and error
// text they give. The fixture builds ground, a bus, a following camera, a spare camera and
// keyboard controls. Each test feeds text through run(), and engine state carries over from one
// call to the next.
struct DrivingFixture {
    testing_support::TestEngine e;
    std::ostringstream out, err;

    DrivingFixture() {
        e.start([](engine::Scene& s) {
            auto& ground = s.create("Ground");
            ground.add<engine::BoxCollider>().set_size({300, 1, 300});
            // The box is 1 thick, so its centre at -0.5 puts the top face at y = 0.
            ground.set_position({0, -0.5f, 0});
            auto& bus = content::build_bus(s, 0, "Bus");
            bus.set_position({0, 2, 0});
            bus.set_active(true);
            auto& cam = s.create("Vehicle_camera");
            cam.tag = "MainCamera";
            auto& view = cam.add<engine::Camera>();
            view.orthographic = false;
            view.main = true;
            cam.add<engine::VehicleCamera>().set_target(&bus);
            auto& second = s.create("SecCamera");
            second.add<engine::Camera>();
            second.set_active(false);
            s.create("mainController").add<engine::DriveControls>().vehicle =
                engine::Ref<engine::Vehicle>(bus.get<engine::Vehicle>());
        });
    }
    int run(const std::string& text) {
        // The runner is new on each call, but err keeps growing, so a later find() also searches
        // the messages of earlier runs.
        automation::Runner r(*e, {}, out, err);
        return r.run(automation::split_script(text));
    }
};

}  // namespace

TEST(VehicleCommands, SpeedOfTheBusInPlayAsTheVehicleReportsIt) {
    DrivingFixture f;
    // The bus starts at y = 2, so the wait lets it settle before its resting speed is read.
    ASSERT_EQ(f.run("wait 2\nexpect speed below 0.5\nhold up 4\nexpect speed above 15\n"
                    "expect speed below 60\n"),
              0)
        << f.err.str();
    EXPECT_EQ(f.run("expect speed above 200\n"), 1);
    EXPECT_NE(f.err.str().find("speed above 200 km/h"), std::string::npos) << f.err.str();
    EXPECT_EQ(f.run("key down down\nuntil speed below 1 timeout 20\nkey down up\n"), 0)
        << f.err.str();
    // A word or a negative number gives 2, which sets a malformed command apart from an
    // expectation that was not met, 1.
    EXPECT_EQ(f.run("expect speed below fast\n"), 2);
    EXPECT_EQ(f.run("expect speed below -3\n"), 2);
}

TEST(VehicleCommands, CameraThatDrawsTheWorld) {
    DrivingFixture f;
    EXPECT_EQ(f.run("frames 1\nexpect camera Vehicle_camera\n"), 0) << f.err.str();
    EXPECT_EQ(f.run("expect camera SecCamera\n"), 1);
    EXPECT_NE(f.err.str().find("drawn by the camera on Vehicle_camera"), std::string::npos)
        << f.err.str();
    EXPECT_EQ(f.run("expect camera Nowhere\n"), 1);
}

// With no vehicle the check must fail, even though a speed defaulting to 0 would satisfy "below
// 1".
TEST(VehicleCommands, NoBusInPlayFailsTheSpeedCheck) {
    testing_support::TestEngine e;
    e.start([](engine::Scene&) {});
    std::ostringstream out, err;
    automation::Runner r(*e, {}, out, err);
    EXPECT_EQ(r.run(automation::split_script("expect speed below 1\n")), 1);
    EXPECT_NE(err.str().find("no bus in play"), std::string::npos) << err.str();
}
