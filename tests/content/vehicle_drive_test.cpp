// A bus of the fleet driven through a small test scene, headless, through the same controls a
// player uses: the keyboard, the on-screen wheel and buttons, the reset; and the chase camera
// and the dashboard that follow it.
#include <gtest/gtest.h>

#include <cmath>

#include "content/bus_fleet.h"
#include "platform/core/input_actions.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics3d.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/drive_controls.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/walker/nav_graph.h"
#include "platform/walker/road_network.h"
#include "platform/walker/traffic.h"
#include "support/bus_on_ground.h"
#include "support/test_engine.h"

namespace {

using engine::DriveSource;
using engine::Gear;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

// Flat ground, the bus at the origin facing +z, the chase camera, the driver's controls with
// their on-screen pieces, and the dashboard.
struct DriveScene {
    explicit DriveScene(int index = 0) {
        game.start([this, index](engine::Scene& s) {
            this->bus = &testing_support::bus_on_flat_ground(s, index);

            auto& cam = s.create("Vehicle_camera");
            cam.tag = "MainCamera";
            cam.add<engine::Camera>().orthographic = false;
            camera = &cam.add<engine::VehicleCamera>();
            camera->set_target(this->bus);
            content::use_fleet_chase_view(*camera, index);

            auto& canvas = s.create("Vehicle_Canvas");
            canvas.add<engine::Canvas>();
            auto piece = [&](const char* name, engine::Vec2 centre, engine::Vec2 size) {
                return &testing_support::hud_piece(s, canvas, name, centre, size);
            };
            auto& hud = s.create("mainController", &canvas);
            controls = &hud.add<engine::DriveControls>();
            controls->vehicle = engine::Ref<engine::Vehicle>(this->bus->get<engine::Vehicle>());
            controls->camera = engine::Ref<engine::VehicleCamera>(camera);
            controls->wheel =
                engine::Ref<SceneObject>(piece("SteeringWheel", {200, 560}, {240, 240}));
            controls->left = engine::Ref<SceneObject>(piece("Left", {120, 600}, {140, 140}));
            controls->right = engine::Ref<SceneObject>(piece("Right", {300, 600}, {140, 140}));
            controls->accelerate =
                engine::Ref<SceneObject>(piece("Accelerate", {1160, 580}, {140, 200}));
            controls->brake = engine::Ref<SceneObject>(piece("Brake", {990, 600}, {140, 140}));
            controls->reset = engine::Ref<SceneObject>(piece("Reset", {1200, 80}, {100, 100}));

            auto& dash = s.create("uIDashboardDisplay", &canvas);
            dashboard = &dash.add<engine::Dashboard>();
            auto& panel = s.create("Panel", &dash);
            dashboard->panel = engine::Ref<SceneObject>(&panel);
            dashboard->speed_text =
                engine::Ref<engine::Text>(&s.create("Speed", &panel).add<engine::Text>());
            dashboard->gear_text =
                engine::Ref<engine::Text>(&s.create("Gear", &panel).add<engine::Text>());
            dashboard->vehicle = engine::Ref<engine::Vehicle>(this->bus->get<engine::Vehicle>());
        });
        game.seconds(3);  // on its springs
    }

    engine::Vehicle& vehicle() { return *bus->get<engine::Vehicle>(); }
    void key(const char* k, bool down) { game->input().queue_key(k, down); }
    void hold(const char* k, double s) {
        key(k, true);
        game.seconds(s);
        key(k, false);
    }
    // Canvas points are screen points headless (the screen is the reference canvas).
    void pointer(engine::PointerEvent::Type type, engine::Vec2 p) {
        game->input().queue_pointer(type, p);
    }
    float heading_x() { return (bus->rotation() * Vec3{0, 0, 1}).x; }

    testing_support::TestEngine game;
    SceneObject* bus = nullptr;
    engine::VehicleCamera* camera = nullptr;
    engine::DriveControls* controls = nullptr;
    engine::Dashboard* dashboard = nullptr;
};

TEST(VehicleDrive, AcceleratesBrakesReversesAndSteersByKeyboard) {
    DriveScene d;
    Vec3 start = d.bus->position();
    EXPECT_LT(d.vehicle().speed_kmh(), 0.1f);

    d.hold("up", 6);
    float fast = d.vehicle().speed_kmh();
    EXPECT_GT(fast, 25);
    EXPECT_LT(fast, 60);
    Vec3 moved = d.bus->position() - start;
    EXPECT_GT(moved.z, 20);
    EXPECT_NEAR(moved.x, 0, 0.5f);
    EXPECT_EQ(d.dashboard->speed_text->text, std::to_string(static_cast<int>(std::lround(fast))));

    // The brake pedal stops the bus, then (held on) reverses it.
    d.key("s", true);
    float slowest = fast;
    for (int i = 0; i < 180; ++i) {  // 3 s
        d.game.frames(1);
        slowest = std::min(slowest, d.vehicle().forward_speed_kmh());
    }
    EXPECT_LT(slowest, 0.5f);
    d.game.seconds(4);
    d.key("s", false);
    EXPECT_EQ(d.vehicle().gear(), Gear::Reverse);
    EXPECT_LT(d.vehicle().forward_speed_kmh(), -3);
    EXPECT_EQ(d.dashboard->gear_text->text, "R");
    d.game.seconds(10);  // coasts to a stand and holds
    EXPECT_LT(d.vehicle().speed_kmh(), 0.5f);

    // Right arrow with the accelerator turns the heading towards +x; A (left) back the other way.
    d.key("w", true);
    d.key("right", true);
    d.game.seconds(4);
    d.key("right", false);
    EXPECT_GT(d.heading_x(), 0.4f);
    d.key("a", true);
    d.game.seconds(6);
    d.key("a", false);
    d.key("w", false);
    EXPECT_LT(d.heading_x(), 0.2f);
    EXPECT_GT((d.bus->rotation() * Vec3{0, 1, 0}).y, 0.95f);
}

// Every key the controls table binds to a pedal, the steering or the handbrake works, each on
// its own, as the player presses it.
TEST(VehicleDrive, EveryKeyOfTheControlsTableDrives) {
    struct Want {
        engine::Action action;
        engine::DriveInput input;
    };
    const Want wants[] = {
        {engine::Action::Accelerate, {1, 0, 0, false}},
        {engine::Action::Brake, {0, 1, 0, false}},
        {engine::Action::SteerLeft, {0, 0, -1, false}},
        {engine::Action::SteerRight, {0, 0, 1, false}},
        {engine::Action::Handbrake, {0, 0, 0, true}},
    };
    DriveScene d;
    for (const Want& w : wants) {
        for (std::string_view k : engine::binding(w.action).keys) {
            if (k.empty()) continue;
            const std::string key(k);
            d.key(key.c_str(), true);
            d.game.frames(1);
            const engine::DriveInput got = d.vehicle().requested(DriveSource::Keyboard);
            EXPECT_EQ(got.throttle, w.input.throttle) << key;
            EXPECT_EQ(got.brake, w.input.brake) << key;
            EXPECT_EQ(got.steer, w.input.steer) << key;
            EXPECT_EQ(got.handbrake, w.input.handbrake) << key;
            d.key(key.c_str(), false);
            d.game.frames(1);
        }
    }
}

// A press reaches the wheels in the fixed steps of its own frame, not one frame later: the
// controls are read before the frame's physics.
TEST(VehicleDrive, AKeyPressedInAFrameDrivesInThatFramesFixedSteps) {
    DriveScene d;
    d.game.frames(30);
    ASSERT_EQ(d.vehicle().applied_input().throttle, 0);
    d.key("up", true);
    d.game.frames(1, 0.025);  // one frame holding one fixed step
    EXPECT_GT(d.vehicle().applied_input().throttle, 0);
}

// A control taken away while a finger holds it (a panel rebuilt under the finger) holds nothing
// from then on; the finger's grab must not reach the destroyed control (asan).
TEST(VehicleDrive, AControlDestroyedWhileHeldHoldsNothing) {
    DriveScene d;
    d.pointer(engine::PointerEvent::Type::Down, {1160, 580});
    d.game.frames(2);
    ASSERT_EQ(d.vehicle().requested(DriveSource::Touch).throttle, 1.0f);
    d.game->scene().destroy(*d.game->scene().find("Accelerate"));
    d.game.frames(3);
    d.pointer(engine::PointerEvent::Type::Move, {1165, 585});
    d.game.frames(3);
    EXPECT_EQ(d.vehicle().requested(DriveSource::Touch).throttle, 0.0f);
    d.pointer(engine::PointerEvent::Type::Up, {1165, 585});
    d.game.frames(2);
}

TEST(VehicleDrive, StandsStillAtRestAndReportsNoSpeedWhileFrozen) {
    DriveScene d;
    Vec3 rest = d.bus->position();
    d.game.seconds(10);
    EXPECT_LT(engine::length(d.bus->position() - rest), 0.005f);

    d.hold("up", 3);
    ASSERT_GT(d.vehicle().speed_kmh(), 10);
    d.bus->get<engine::RigidBody>()->set_kinematic(true);
    d.game.frames(1);
    EXPECT_EQ(d.vehicle().speed_kmh(), 0);
    EXPECT_TRUE(d.vehicle().frozen());
    Vec3 held = d.bus->position();
    d.hold("up", 2);
    EXPECT_LT(engine::length(d.bus->position() - held), 0.001f);
    // Released, it drives again, even after standing long enough for physics to let it sleep.
    d.bus->get<engine::RigidBody>()->set_kinematic(false);
    d.game.seconds(5);
    d.hold("up", 2);
    EXPECT_GT(d.vehicle().speed_kmh(), 5);
}

TEST(VehicleDrive, TheAutopilotDrivesThroughTheSameRampedInput) {
    DriveScene d;
    engine::DriveInput go;
    go.throttle = 1;
    d.vehicle().drive(DriveSource::Autopilot, go);
    d.game.frames(3);
    EXPECT_GT(d.vehicle().applied_input().throttle, 0);
    EXPECT_LT(d.vehicle().applied_input().throttle, 0.2f);  // ramped, not at once
    d.game.seconds(4);
    EXPECT_GT(d.vehicle().speed_kmh(), 15);
}

// In a street the autopilot meets what the bus's middle looks over: a car, whose roof is below
// it, and a wall just in front of the bumper, which will never make way.
TEST(VehicleDrive, TheAutopilotStopsShortOfACarAndBacksAwayFromAWall) {
    auto solid = [](engine::Scene& s, Vec3 at, Vec3 size, bool body) {
        auto& o = s.create(body ? "Car" : "Wall");
        o.set_position(at);
        o.add<engine::BoxCollider>().set_size(size);
        if (body) o.add<engine::RigidBody>().set_kinematic(true);
        return &o;
    };
    {
        DriveScene d;
        const float half = d.vehicle().tuning.body_size.z / 2;
        solid(d.game->scene(), {0, 0.7f, 40}, {1.8f, 1.4f, 4}, true);  // rear bumper at z 38
        auto& pilot = d.bus->add<engine::Autopilot>();
        pilot.drive_to({0, 0, 80});
        float nose = 0;
        bool waited = false;
        for (int i = 0; i < 60 * 20; ++i) {
            d.game.frames(1);
            nose = std::max(nose, d.bus->position().z + half);
            waited = waited || (nose > 30 && d.vehicle().speed_kmh() < 1);
        }
        EXPECT_LT(nose, 38);  // never touched it
        EXPECT_TRUE(waited);  // but drove up to it and stood
    }
    {
        DriveScene d;
        const float half = d.vehicle().tuning.body_size.z / 2;
        solid(d.game->scene(), {0, 2, half + 2.5f}, {12, 4, 1}, false);  // 2 m before the bumper
        auto& pilot = d.bus->add<engine::Autopilot>();
        Vec3 goal{25, 0, 15};  // beyond the end of the wall
        pilot.drive_to(goal);
        bool reversed = false;
        for (int i = 0; i < 60 * 60 && !pilot.arrived(); ++i) {
            d.game.frames(1);
            reversed = reversed || d.vehicle().forward_speed_kmh() < -1;
        }
        EXPECT_TRUE(reversed);
        EXPECT_TRUE(pilot.arrived());
        EXPECT_LT(engine::ground_distance(d.bus->position(), goal), 5);
    }
}

// Backing into a bay: started a little off the bay's line and askew, the autopilot backs the bus
// in on the reverse pedal, its rear on the line, and stands at the goal.
TEST(VehicleDrive, TheAutopilotBacksStraightIntoABayFromSlightlyOffItsLine) {
    DriveScene d;
    d.bus->set_rotation(Quat::euler(0, 8, 0));
    d.bus->set_position(d.bus->position() + Vec3{1.2f, 0, 0});
    d.game.seconds(1);
    auto& pilot = d.bus->add<engine::Autopilot>();
    const Vec3 goal{0, 0, -25};
    pilot.reverse_to(goal, {0, 0, -1});
    float widest = 0, fastest_back = 0;
    for (int i = 0; i < 60 * 40 && !pilot.arrived(); ++i) {
        d.game.frames(1);
        if (d.bus->position().z < -12) widest = std::max(widest, std::fabs(d.bus->position().x));
        fastest_back = std::max(fastest_back, -d.vehicle().forward_speed_kmh());
    }
    ASSERT_TRUE(pilot.arrived());
    EXPECT_NEAR(d.bus->position().z, goal.z, 0.8f);
    EXPECT_LT(widest, 0.6f);  // on the line well before the end of the bay
    EXPECT_LT(std::fabs(d.heading_x()), 0.05f);
    EXPECT_LT(fastest_back, engine::Autopilot::reverse_kmh + 3);
    EXPECT_LT(d.vehicle().speed_kmh(), 0.5f);
}

// Knocked far off its route (here: put down on the next street, as a hard knock or a reset
// does), the autopilot plans again from where the bus is, on the roads, instead of heading for
// the old route's next points through the block between.
TEST(VehicleDrive, TheAutopilotKnockedOffItsRouteStillReachesItsGoalByTheRoads) {
    DriveScene d;
    auto& s = d.game->scene();
    // Two streets (x = 0 and x = 40) joined at both ends round one block.
    auto& roads = s.create("Roads").add<engine::RoadNetwork>().roads;
    int a = roads.add_node({0, 0, -10}), b = roads.add_node({0, 0, 130}),
        c = roads.add_node({40, 0, 130}), e = roads.add_node({40, 0, -10});
    roads.connect(a, b);
    roads.connect(b, c);
    roads.connect(c, e);
    roads.connect(e, a);
    auto& block = s.create("Building");
    block.set_position({20, 3, 60});
    block.add<engine::BoxCollider>().set_size({26, 6, 120});  // x 7..33, z 0..120

    auto& pilot = d.bus->add<engine::Autopilot>();
    const Vec3 goal{0, 0, 110};
    ASSERT_TRUE(pilot.drive_to(goal));
    d.game.seconds(3);
    ASSERT_GT(d.bus->position().z, 5);
    ASSERT_LT(std::fabs(d.bus->position().x), 1.5f);
    // Onto the other street, heading on as before.
    Vec3 p = d.bus->position();
    d.bus->set_position({40, p.y, p.z});
    d.game.frames(1);
    float up_the_other_street = 0;
    for (int i = 0; i < 60 * 60 && !pilot.arrived(); ++i) {
        d.game.frames(1);
        Vec3 q = d.bus->position();
        if (q.x > 35) up_the_other_street = std::max(up_the_other_street, q.z);
    }
    EXPECT_TRUE(pilot.arrived());
    EXPECT_LT(engine::ground_distance(d.bus->position(), goal), 3);
    EXPECT_GE(pilot.pilot.replans(), 1);
    EXPECT_GT(up_the_other_street, 115);  // round the block by the roads
}

// A car of the traffic reaches a junction just as the bus crosses it: it stands short of the
// bus (a kinematic car driving on would shove the bus aside with no limit) and drives on once
// the bus is past.
TEST(VehicleDrive, ACarMeetingTheBusAtAJunctionStandsAndDoesNotThrowIt) {
    for (float car_x : {-40.0f, -42.0f, -44.0f, -46.0f, -48.0f}) {
        SCOPED_TRACE(testing::Message() << "car from x " << car_x);
        DriveScene d;
        auto& s = d.game->scene();
        const float lane_z = 40;
        auto& lanes = s.create("WaypointsForRam");
        auto point = [&](const char* name, float x) {
            auto& o = s.create(name, &lanes);
            o.set_position({x, 0.7f, lane_z});
            return &o.add<engine::TrafficWaypoint>();
        };
        auto* west = point("West", -100);
        auto* east = point("East", 100);
        west->next.push_back(engine::Ref<engine::TrafficWaypoint>(east));
        auto& car_obj = s.create("Car", &lanes);
        car_obj.tag = "AI";
        car_obj.set_position({car_x, 0.8f, lane_z});
        car_obj.set_rotation(Quat::euler(0, 90, 0));
        car_obj.add<engine::BoxCollider>().set_size({2, 1.5f, 4.5f});
        car_obj.add<engine::RigidBody>().set_kinematic(true);
        auto& car = car_obj.add<engine::TrafficCar>();
        car.target = engine::Ref<engine::TrafficWaypoint>(east);

        d.key("up", true);
        float widest = 0, fastest_aside = 0, most_turned = 0, slowest = 1e9f;
        for (int i = 0; i < 60 * 14; ++i) {
            d.game.frames(1);
            widest = std::max(widest, std::fabs(d.bus->position().x));
            fastest_aside =
                std::max(fastest_aside, std::fabs(d.bus->get<engine::RigidBody>()->velocity().x));
            most_turned = std::max(most_turned, std::fabs(d.heading_x()));
            if (d.bus->position().z < lane_z + 10) slowest = std::min(slowest, car.speed());
        }
        d.key("up", false);
        EXPECT_LT(widest, 0.3f);  // the bus drove straight on, untouched
        EXPECT_LT(fastest_aside, 0.3f);
        EXPECT_LT(most_turned, 0.02f);
        EXPECT_LT(slowest, 2);                // the car gave way
        EXPECT_GT(car_obj.position().x, 20);  // and is on its way again
    }
}

TEST(VehicleDrive, ResetPutsAnOverturnedBusBackOnItsWheels) {
    DriveScene d;
    d.bus->set_rotation(Quat::euler(0, 30, 100));  // on its side
    d.game.seconds(3);
    EXPECT_LT((d.bus->rotation() * Vec3{0, 1, 0}).y, 0.5f);
    Vec3 lying = d.bus->position();

    d.hold("r", 0.1);
    d.game.seconds(3);
    EXPECT_GT((d.bus->rotation() * Vec3{0, 1, 0}).y, 0.99f);
    EXPECT_NEAR(d.bus->position().x, lying.x, 0.5f);
    EXPECT_NEAR(d.bus->position().z, lying.z, 0.5f);
    EXPECT_NEAR((d.bus->rotation() * Vec3{0, 0, 1}).x, std::sin(30 * 3.14159f / 180), 0.05f);
    EXPECT_LT(d.vehicle().speed_kmh(), 0.3f);

    // Where the scene knows its roads, the bus goes to the nearest road spot it names.
    // The on-screen reset button does the same.
    d.bus->set_rotation(Quat::euler(0, 0, 170));  // on its roof
    d.game.seconds(2);
    d.pointer(engine::PointerEvent::Type::Down, {1200, 80});
    d.game.frames(1);
    d.pointer(engine::PointerEvent::Type::Up, {1200, 80});
    d.game.seconds(3);
    EXPECT_GT((d.bus->rotation() * Vec3{0, 1, 0}).y, 0.99f);

    d.vehicle().road_pose_near = [](Vec3) {
        return std::optional<engine::GroundPose>({{20, 0, 40}, Quat::euler(0, 90, 0)});
    };
    d.vehicle().reset();
    d.game.seconds(3);
    EXPECT_NEAR(d.bus->position().x, 20, 0.1f);
    EXPECT_NEAR(d.bus->position().z, 40, 0.1f);
    EXPECT_NEAR((d.bus->rotation() * Vec3{0, 0, 1}).x, 1, 0.01f);
}

TEST(VehicleDrive, SteeringWheelDragsAndSpringsBackButtonsSteerAndTheSelectorMapsSchemes) {
    DriveScene d;
    using T = engine::PointerEvent::Type;
    d.controls->select_scheme(0);
    d.game.frames(1);
    EXPECT_EQ(d.controls->scheme(), engine::DriveControls::Scheme::Wheel);
    EXPECT_TRUE(d.controls->wheel->active_in_hierarchy());
    EXPECT_FALSE(d.controls->left->active_in_hierarchy());

    // Grab the wheel at its top and drag a quarter turn clockwise: full right (lock 140°).
    d.pointer(T::Down, {200, 440});
    d.game.frames(1);
    d.pointer(T::Move, {320, 560});
    d.game.frames(30);
    EXPECT_NEAR(d.controls->wheel_degrees(), 90, 1);
    EXPECT_GT(d.vehicle().requested(DriveSource::Touch).steer, 0.6f);
    d.pointer(T::Up, {320, 560});
    d.game.frames(30);  // half a second: springs back
    EXPECT_EQ(d.controls->wheel_degrees(), 0);
    EXPECT_EQ(d.vehicle().requested(DriveSource::Touch).steer, 0);

    // Values other than 0 and 1 leave the scheme as it was.
    d.controls->select_scheme(7);
    EXPECT_EQ(d.controls->scheme(), engine::DriveControls::Scheme::Wheel);
    d.controls->select_scheme(1);
    d.game.frames(1);
    EXPECT_EQ(d.controls->scheme(), engine::DriveControls::Scheme::Buttons);
    EXPECT_FALSE(d.controls->wheel->active_in_hierarchy());
    d.controls->select_scheme(-1);
    EXPECT_EQ(d.controls->scheme(), engine::DriveControls::Scheme::Buttons);

    d.pointer(T::Down, {120, 600});  // left
    d.game.frames(5);
    EXPECT_EQ(d.vehicle().requested(DriveSource::Touch).steer, -1);
    d.pointer(T::Up, {120, 600});
    d.pointer(T::Down, {1160, 580});  // accelerator
    d.game.seconds(3);
    EXPECT_EQ(d.vehicle().requested(DriveSource::Touch).throttle, 1);
    EXPECT_GT(d.vehicle().speed_kmh(), 8);
    // Sliding off the pedal lets it go.
    d.pointer(T::Move, {700, 300});
    d.game.frames(2);
    EXPECT_EQ(d.vehicle().requested(DriveSource::Touch).throttle, 0);
    d.pointer(T::Up, {700, 300});
}

float horizontal_distance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST(VehicleDrive, ChaseViewUsesDistanceThirteenHeightFourWhenTruckIsThree) {
    struct Case {
        int truck;
        float distance, height;
    };
    const auto& fleet = content::bus_fleet();
    for (Case c :
         {Case{3, 13, 4}, Case{1, fleet[1].tuning.chase_distance, fleet[1].tuning.chase_height}}) {
        DriveScene d(c.truck);
        d.game->prefs().set_int("Truck", c.truck);
        d.game.seconds(1);
        SCOPED_TRACE(testing::Message() << "Truck " << c.truck);
        EXPECT_FLOAT_EQ(d.camera->chase_distance, c.distance);
        EXPECT_FLOAT_EQ(d.camera->chase_height, c.height);
        Vec3 cam = d.camera->object().position(), bus = d.bus->position();
        EXPECT_NEAR(horizontal_distance(cam, bus), c.distance, 0.05f);
        EXPECT_NEAR(cam.y - bus.y, c.height, 0.05f);
        EXPECT_LT(cam.z, bus.z);  // behind
    }
}

TEST(VehicleDrive, ChaseCameraFollowsSmoothlyAndNeverStandsInsideAWall) {
    DriveScene d;
    // At a steady speed the view moves about the same distance every 60 Hz frame, although the
    // physics steps at 50 Hz (without the in-between pose every sixth frame would stand still).
    d.key("up", true);
    d.game.seconds(4);
    float least = 1e9f, most = 0;
    Vec3 last = d.camera->object().position();
    for (int i = 0; i < 30; ++i) {
        d.game.frames(1);
        Vec3 now = d.camera->object().position();
        float step = engine::length(now - last);
        least = std::min(least, step);
        most = std::max(most, step);
        last = now;
    }
    d.key("up", false);
    EXPECT_GT(least, 0.5f * most);

    // A wall across the road behind the bus: the camera comes in front of it.
    DriveScene w;
    auto& wall = w.game->scene().create("Building");
    wall.add<engine::BoxCollider>().set_size({30, 20, 1});
    wall.set_position(w.bus->position() + Vec3{0, 0, -6});
    w.game.seconds(1);
    Vec3 cam = w.camera->object().position();
    EXPECT_GT(cam.z, wall.position().z + 0.5f);
    EXPECT_LT(horizontal_distance(cam, w.bus->position()), 6);
}

TEST(VehicleDrive, CinematicCirclesLookAroundAndRecentre) {
    DriveScene d;
    Vec3 behind = d.camera->object().position();
    d.hold("e", 0.5);
    EXPECT_NEAR(d.camera->look_degrees(), 60, 2);
    EXPECT_GT(engine::length(d.camera->object().position() - behind), 3);
    d.hold("c", 0.1);
    d.game.seconds(2);
    EXPECT_EQ(d.camera->look_degrees(), 0);
    EXPECT_LT(engine::length(d.camera->object().position() - behind), 0.05f);

    // A finger dragged across the open view turns it; let go, it swings back behind.
    d.pointer(engine::PointerEvent::Type::Down, {640, 300});
    d.game.frames(1);
    d.pointer(engine::PointerEvent::Type::Move, {740, 300});
    d.game.frames(1);
    EXPECT_NEAR(d.camera->look_degrees(), 40, 0.5f);
    d.pointer(engine::PointerEvent::Type::Up, {740, 300});
    d.game.seconds(2);
    EXPECT_EQ(d.camera->look_degrees(), 0);

    d.camera->set_mode(engine::VehicleCamera::Mode::Cinematic);
    d.game.frames(1);
    Vec3 a = d.camera->object().position();
    d.game.seconds(2);
    Vec3 b = d.camera->object().position();
    EXPECT_GT(engine::length(a - b), 2);
    EXPECT_NEAR(horizontal_distance(a, d.bus->position()),
                horizontal_distance(b, d.bus->position()), 0.1f);
    // It keeps looking at the bus.
    Vec3 look = d.camera->object().rotation() * Vec3{0, 0, 1};
    Vec3 to_bus = engine::normalized(d.bus->position() - b);
    EXPECT_GT(engine::dot(look, to_bus), 0.95f);
}

TEST(VehicleDrive, DashboardOffHidesItsPanel) {
    DriveScene d;
    d.dashboard->set_mode(engine::Dashboard::Mode::Off);
    EXPECT_FALSE(d.dashboard->panel->active_in_hierarchy());
    d.dashboard->set_mode(engine::Dashboard::Mode::Full);
    EXPECT_TRUE(d.dashboard->panel->active_in_hierarchy());
    d.game.frames(1);
    EXPECT_EQ(d.dashboard->speed_text->text, "0");
    EXPECT_EQ(d.dashboard->gear_text->text, "N");
}

TEST(VehicleDrive, FasterBarsDriveFasterAndGripBarsHoldTighter) {
    const auto& fleet = content::bus_fleet();
    for (std::size_t k = 1; k < fleet.size(); ++k) {
        const auto& a = fleet[k - 1];
        const auto& b = fleet[k];
        EXPECT_EQ(a.bars[0] < b.bars[0], a.tuning.top_speed < b.tuning.top_speed);
        EXPECT_EQ(a.bars[2] < b.bars[2], a.tuning.grip < b.tuning.grip);
        EXPECT_LE(a.tuning.body_size.z, b.tuning.body_size.z);
    }
    // Bus 3 is the longest, the one with the far chase view.
    for (const auto& bus : fleet) EXPECT_LE(bus.tuning.body_size.z, fleet[3].tuning.body_size.z);
}

}  // namespace

namespace {

// Flat out with full lock, circling until the tyres give: every bus of the fleet slides or
// leans, none rolls over, and none leaves the circle's neighbourhood.
TEST(VehicleDrive, NoBusOfTheFleetRollsOverInAFullLockCircle) {
    for (int k = 0; k < content::kFleetSize; ++k) {
        DriveScene d(k);
        d.key("up", true);
        d.key("right", true);
        float lowest_up = 1, fastest = 0;
        for (int i = 0; i < 60 * 20; ++i) {
            d.game.frames(1);
            lowest_up = std::min(lowest_up, (d.bus->rotation() * Vec3{0, 1, 0}).y);
            fastest = std::max(fastest, d.vehicle().speed_kmh());
        }
        SCOPED_TRACE(testing::Message() << "bus " << k);
        EXPECT_GT(lowest_up, 0.9f);
        EXPECT_GT(fastest, 20);
        EXPECT_LT(engine::length(d.bus->position()), 150);
    }
}

}  // namespace
