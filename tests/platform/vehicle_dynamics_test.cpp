// The bus on the ray-cast vehicle in a bare physics world: driving, braking, reversing, steering,
// and the three ways the stock vehicle misbehaves at rest and from standstill.
#include "platform/vehicle/vehicle_dynamics.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using engine::DriveInput;
using engine::Gear;
using engine::VehicleDynamics;
using engine::VehicleTuning;

constexpr float kStep = 0.02f;

// A physics world with a ground plane, tilted about z by `slope_deg` (so it falls away to +x,
// across the bus's heading) or about x (along its heading).
class BusWorld {
  public:
    explicit BusWorld(float slope_deg = 0, bool across = true, VehicleTuning tuning = {})
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        float a = slope_deg * std::numbers::pi_v<float> / 180;
        tilt_ = across ? btQuaternion(btVector3(0, 0, 1), -a) : btQuaternion(btVector3(1, 0, 0), a);
        ground_shape_ =
            std::make_unique<btStaticPlaneShape>(quatRotate(tilt_, btVector3(0, 1, 0)), 0);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, ground_shape_.get());
        info.m_friction = 0.8f;
        ground_ = std::make_unique<btRigidBody>(info);
        world_.addRigidBody(ground_.get());

        btTransform pose(tilt_, btVector3(0, 0, 0));
        pose.setOrigin(pose.getBasis() *
                       btVector3(0, tuning.body_size.y / 2 + tuning.ground_clearance + 0.1f, 0));
        chassis_ = engine::make_chassis(tuning, pose);
        world_.addRigidBody(chassis_.body.get());
        bus = std::make_unique<VehicleDynamics>(world_, *chassis_.body, tuning);
    }
    ~BusWorld() {
        bus.reset();
        world_.removeRigidBody(chassis_.body.get());
        world_.removeRigidBody(ground_.get());
    }

    void step(const DriveInput& in = {}, int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            bus->step(in, kStep);
            world_.stepSimulation(kStep, 0, kStep);
        }
    }
    void seconds(float s, const DriveInput& in = {}) {
        step(in, static_cast<int>(s / kStep + 0.5f));
    }
    // Lets the springs take the weight.
    void settle() { seconds(3); }

    btRigidBody& body() { return *chassis_.body; }
    btVector3 position() { return body().getWorldTransform().getOrigin(); }
    btVector3 forward() { return body().getWorldTransform().getBasis().getColumn(2); }
    btVector3 up() { return body().getWorldTransform().getBasis().getColumn(1); }
    float speed() { return bus->speed_kmh(); }

    std::unique_ptr<VehicleDynamics> bus;

  private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btQuaternion tilt_;
    std::unique_ptr<btCollisionShape> ground_shape_;
    std::unique_ptr<btRigidBody> ground_;
    engine::ChassisParts chassis_;
};

DriveInput throttle(float t, float steer = 0) {
    DriveInput in;
    in.throttle = t;
    in.steer = steer;
    return in;
}
DriveInput pedal(float b) {
    DriveInput in;
    in.brake = b;
    return in;
}

TEST(VehicleDynamics, SettlesOnItsWheelsAtTheClearance) {
    BusWorld w;
    w.settle();
    VehicleTuning t;
    float floor = static_cast<float>(w.position().y()) - t.body_size.y / 2;
    EXPECT_NEAR(floor, t.ground_clearance, 0.08f);
    EXPECT_GT(w.up().y(), 0.999f);
}

TEST(VehicleDynamics, AcceleratesTowardsItsTopSpeedAndNoFurther) {
    BusWorld w;
    w.settle();
    btVector3 start = w.position();
    w.seconds(5, throttle(1));
    EXPECT_GT(w.speed(), 25);
    EXPECT_LT(w.speed(), 45);
    EXPECT_GT(w.bus->forward_speed_kmh(), 0);
    EXPECT_EQ(w.bus->gear(), Gear::Forward);
    // Straight ahead along +z.
    btVector3 moved = w.position() - start;
    EXPECT_GT(moved.z(), 15);
    EXPECT_LT(moved.z(), 35);
    EXPECT_NEAR(moved.x(), 0, 0.2);
    w.seconds(40, throttle(1));
    VehicleTuning t;
    EXPECT_GT(w.speed(), t.top_speed * 0.9f);
    EXPECT_LE(w.speed(), t.top_speed + 0.5f);
}

TEST(VehicleDynamics, BrakesToAStandThenReversesAfterAShortHold) {
    BusWorld w;
    w.settle();
    w.seconds(8, throttle(1));
    ASSERT_GT(w.speed(), 40);
    // Full brake from about 40 km/h stops a bus within a few seconds and some tens of metres.
    btVector3 at_brake = w.position();
    int steps = 0;
    while (w.bus->forward_speed_kmh() > 0.5f && steps < 500) {
        w.step(pedal(1));
        ++steps;
    }
    EXPECT_LT(steps * kStep, 5.0f);
    EXPECT_LT((w.position() - at_brake).length(), 45);
    EXPECT_NE(w.bus->gear(), Gear::Reverse);
    // Still on the pedal: a moment later the bus backs away, slowly.
    w.seconds(3, pedal(1));
    EXPECT_EQ(w.bus->gear(), Gear::Reverse);
    EXPECT_LT(w.bus->forward_speed_kmh(), -5);
    w.seconds(10, pedal(1));
    VehicleTuning t;
    EXPECT_GE(w.bus->forward_speed_kmh(), -t.reverse_speed - 0.5f);
    // The accelerator first stops the reversing bus, then drives it forward.
    w.seconds(4, throttle(1));
    EXPECT_GT(w.bus->forward_speed_kmh(), 3);
    EXPECT_EQ(w.bus->gear(), Gear::Forward);
}

TEST(VehicleDynamics, ABriefTapOfTheBrakeAtAStandDoesNotReverse) {
    BusWorld w;
    w.settle();
    w.seconds(0.2f, pedal(1));
    w.seconds(1);
    EXPECT_LT(w.speed(), 0.2f);
    EXPECT_NE(w.bus->gear(), Gear::Reverse);
}

TEST(VehicleDynamics, SteersRightAndLeftAndTurnsTighterSlowly) {
    // Steering right (+1) turns the heading towards +x, left towards -x.
    for (float steer : {1.0f, -1.0f}) {
        BusWorld w;
        w.settle();
        w.seconds(2, throttle(0.6f));
        w.seconds(3, throttle(0.4f, steer));
        EXPECT_GT(w.forward().x() * steer, 0.3f) << "steer " << steer;
        EXPECT_GT(w.up().y(), 0.95f);
    }
    VehicleTuning t;
    BusWorld w;
    w.seconds(0.1f, throttle(0, 1));
    EXPECT_NEAR(w.bus->steering_degrees(), t.steer_angle, 0.5f);
    w.seconds(20, throttle(1, 0));
    w.step(throttle(1, 1));
    EXPECT_LT(w.bus->steering_degrees(), t.steer_angle * 0.5f);
}

TEST(VehicleDynamics, FullLockAtSpeedDoesNotRollTheBusOver) {
    BusWorld w;
    w.settle();
    w.seconds(40, throttle(1));
    ASSERT_GT(w.speed(), 70);
    float lowest_up = 1;
    for (int i = 0; i < 400; ++i) {
        w.step(throttle(1, (i / 100) % 2 == 0 ? 1.0f : -1.0f));
        lowest_up = std::min(lowest_up, static_cast<float>(w.up().y()));
    }
    EXPECT_GT(lowest_up, 0.9f);
}

TEST(VehicleDynamics, HandbrakeStopsTheBus) {
    BusWorld w;
    w.settle();
    w.seconds(4, throttle(1));
    DriveInput hb;
    hb.handbrake = true;
    w.seconds(6, hb);
    EXPECT_LT(w.speed(), 1);
}

// Standing still: no shake back and forth (the stock rolling impulse overshoots), no creep.
TEST(VehicleDynamics, StandsStillOnFlatGroundAndOnSlightSlopes) {
    struct Case {
        float slope;
        bool across;
    };
    for (Case c : {Case{0, true}, Case{4, true}, Case{4, false}, Case{-4, false}}) {
        BusWorld w(c.slope, c.across);
        w.settle();
        btVector3 rest = w.position();
        float largest_move = 0;          // in one step
        for (int i = 0; i < 500; ++i) {  // 10 s
            btVector3 before = w.position();
            w.step();
            largest_move =
                std::max(largest_move, static_cast<float>((w.position() - before).length()));
        }
        SCOPED_TRACE(testing::Message()
                     << "slope " << c.slope << (c.across ? " across" : " along"));
        EXPECT_LT((w.position() - rest).length(), 0.005f);
        EXPECT_LT(largest_move, 0.0002f);  // 1 cm/s
        EXPECT_LT(w.speed(), 0.05f);
    }
}

// From standstill the first step gains what the engine force and the tyres allow, no more, and
// the speed then grows smoothly, whether or not the bus moves sideways by a hair at the start.
// An engine far stronger than the tyres shows a leap plainly: the driven rear tyres carry well
// under the whole weight, so they pass less than grip × g of acceleration.
TEST(VehicleDynamics, FirstStepFromStandstillGivesNoJump) {
    VehicleTuning strong;
    strong.engine_force = strong.mass * 9.81f * 10;
    for (VehicleTuning t : {VehicleTuning{}, strong}) {
        const float engine_limit = t.engine_force / t.mass;
        const float grip_limit = t.grip * 9.81f;
        const float most_per_step = std::min(engine_limit, grip_limit) * kStep * 3.6f * 1.05f;
        for (float nudge : {0.0f, 1e-4f, 1e-2f}) {
            BusWorld w(0, true, t);
            w.settle();
            w.body().setLinearVelocity(w.body().getLinearVelocity() + btVector3(nudge, 0, 0));
            DriveInput floored = throttle(1);  // the raw pedal, fully down at once
            SCOPED_TRACE(testing::Message()
                         << "engine " << t.engine_force << " side nudge " << nudge);
            float last = w.speed();
            for (int i = 0; i < 50; ++i) {
                w.step(floored);
                EXPECT_LT(w.speed() - last, most_per_step) << "step " << i;
                last = w.speed();
            }
            EXPECT_GT(last, 5);
        }
    }
}

// Rolling to a stand with no pedal, the bus stops and stays: no rocking back and forth.
TEST(VehicleDynamics, ComesToRestWithoutShaking) {
    BusWorld w;
    w.settle();
    w.seconds(3, throttle(0.5f));
    int steps = 0;
    while (w.speed() > 0.3f && steps < 3000) {
        w.step();
        ++steps;
    }
    ASSERT_LT(steps, 3000);
    w.seconds(0.5f);
    int reversals = 0;
    float previous = 0, largest = 0;
    btVector3 rest = w.position();
    for (int i = 0; i < 250; ++i) {
        btVector3 before = w.position();
        w.step();
        float along = static_cast<float>((w.position() - before).dot(w.forward()));
        // Moves under 1 mm/s are the springs settling, not a shake.
        if (std::abs(along) > 2e-5f) {
            if (along * previous < 0) ++reversals;
            previous = along;
        }
        largest = std::max(largest, std::abs(along));
    }
    EXPECT_LE(reversals, 1);
    EXPECT_LT(largest, 1e-4f);
    EXPECT_LT((w.position() - rest).length(), 0.002f);
}

TEST(VehicleDynamics, UnloadedWheelsPassNoEngineForce) {
    BusWorld w;
    // Dropped from a little height: in the first steps the wheels do not reach the ground.
    w.body().translate(btVector3(0, 2, 0));
    w.step(throttle(1), 3);
    EXPECT_LT(std::abs(w.body().getLinearVelocity().z()), 0.01f);
}

TEST(VehicleDynamics, PlaceSetsThePoseStillAndForgetsTheGear) {
    BusWorld w;
    w.settle();
    w.seconds(3, throttle(1));
    btTransform pose(btQuaternion(btVector3(0, 1, 0), 1.0f), btVector3(10, 2.2f, 5));
    w.bus->place(pose);
    EXPECT_EQ(w.body().getLinearVelocity().length(), 0);
    EXPECT_EQ(w.bus->gear(), Gear::Neutral);
    w.settle();
    EXPECT_NEAR(w.position().x(), 10, 0.05);
    EXPECT_NEAR(w.position().z(), 5, 0.05);
    EXPECT_LT(w.speed(), 0.05f);
}

}  // namespace
