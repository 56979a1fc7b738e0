// 3D physics: contact events and their routing, kinematic and dynamic bodies, where bodies are
// drawn between steps, fast bodies, rays.
#include "platform/physics/physics3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/glm_bridge.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Writes every physics event its object hears, and the stage marks, into one shared log.
struct Recorder : Component {
    explicit Recorder(Log* out) : log(out) {}
    Log* log;
    void on_trigger_enter(Collider& c) override { note("enter", c); }
    void on_trigger_stay(Collider& c) override { note("stay", c); }
    void on_trigger_exit(Collider& c) override { note("exit", c); }
    void on_collision_enter(const Collision& c) override {
        log->push_back(object().name + " hit " + c.object().name);
    }
    void note(const char* what, Collider& c) {
        log->push_back(object().name + " " + what + " " + c.object().name + "#" + c.object().tag);
    }
};

struct StageMarks : Component {
    explicit StageMarks(Log* out) : log(out) {}
    Log* log;
    void fixed_update() override { log->push_back("fixed"); }
    void update() override { log->push_back("update"); }
};

// Runs an action the first time its object hears a trigger-enter.
struct OnEnter : Component {
    explicit OnEnter(std::function<void(Collider&)> f) : act(std::move(f)) {}
    std::function<void(Collider&)> act;
    void on_trigger_enter(Collider& c) override {
        if (act) std::exchange(act, nullptr)(c);
    }
};

struct Physics : ::testing::Test {
    testing_support::TestEngine e;
    Scene* scene = nullptr;
    Log log;

    void SetUp() override {
        e.start([this](Scene& s) { scene = &s; });
    }
    PhysicsWorld& world() { return scene->system<PhysicsWorld>(); }

    SceneObject& object(const std::string& name, Vec3 at, SceneObject* parent = nullptr) {
        auto& o = scene->create(name, parent);
        o.set_position(at);
        return o;
    }
    BoxCollider& box(SceneObject& o, Vec3 size, bool trigger = false) {
        auto& b = o.add<BoxCollider>();
        b.set_size(size);
        b.set_trigger(trigger);
        return b;
    }
    // A ball with a body, gravity off unless asked, moving at `v`.
    RigidBody& ball(const std::string& name, Vec3 at, Vec3 v, float radius = 0.25f,
                    bool gravity = false) {
        auto& o = object(name, at);
        o.add<SphereCollider>().set_radius(radius);
        auto& body = o.add<RigidBody>();
        body.set_use_gravity(gravity);
        body.set_velocity(v);
        return body;
    }
    int count(const std::string& line) const {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
    std::ptrdiff_t first(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) - log.begin();
    }
    std::ptrdiff_t last(const std::string& line) const {
        auto it = std::find(log.rbegin(), log.rend(), line);
        return it == log.rend() ? -1 : log.rend() - it - 1;
    }
};

TEST_F(Physics, ABodyThroughATriggerGetsEnterStayAndExitOnceOnBothSides) {
    auto& gate = object("Gate", {0, 0, 0});
    gate.tag = "checkpoint";
    box(gate, {2, 2, 2}, true);
    gate.add<Recorder>(&log);
    RigidBody& b = ball("Ball", {-3, 0, 0}, {5, 0, 0});
    b.object().tag = "Player";
    b.object().add<Recorder>(&log);
    e.seconds(2);

    EXPECT_EQ(count("Gate enter Ball#Player"), 1);
    EXPECT_EQ(count("Ball enter Gate#checkpoint"), 1);
    EXPECT_EQ(count("Gate exit Ball#Player"), 1);
    EXPECT_EQ(count("Ball exit Gate#checkpoint"), 1);
    // About 2.5 units inside at 5 units a second, one stay per 0.02 s step after the enter.
    EXPECT_GT(count("Gate stay Ball#Player"), 20);
    EXPECT_EQ(count("Gate stay Ball#Player"), count("Ball stay Gate#checkpoint"));
    // The trigger's own object hears first; stays come between enter and exit.
    EXPECT_LT(first("Gate enter Ball#Player"), first("Ball enter Gate#checkpoint"));
    EXPECT_GT(first("Gate stay Ball#Player"), first("Gate enter Ball#Player"));
    EXPECT_LT(last("Gate stay Ball#Player"), first("Gate exit Ball#Player"));
    EXPECT_GT(b.object().position().x, 6);  // a trigger does not push
}

TEST_F(Physics, EventsArriveInTheFixedStepAfterFixedUpdateAndBeforeUpdate) {
    auto& gate = object("Gate", {0, 0, 0});
    box(gate, {2, 2, 2}, true);
    gate.add<Recorder>(&log);
    ball("Ball", {-1.3f, 0, 0}, {5, 0, 0});
    scene->create("Marks").add<StageMarks>(&log);
    // 30 fps: two fixed steps per frame, each followed by its own events.
    e.frames(4, 1.0 / 30);
    auto enter = first("Gate enter Ball#");
    ASSERT_LT(enter, static_cast<std::ptrdiff_t>(log.size()));
    EXPECT_EQ(log[static_cast<std::size_t>(enter) - 1], "fixed");
    for (std::size_t i = 1; i < log.size(); ++i) {
        if (log[i].rfind("Gate stay", 0) == 0) {
            EXPECT_TRUE(log[i - 1] == "fixed") << "a stay at " << i << " follows " << log[i - 1];
        }
    }
}

TEST_F(Physics, ABodyMadeOfChildCollidersRoutesToItsRootAndNamesThePart) {
    auto& stop = object("Stop", {0, 0, 0});
    stop.tag = "pickpoint";
    box(stop, {3, 3, 3}, true);
    stop.add<Recorder>(&log);

    auto& bus = object("Bus", {-6, 0, 0});
    bus.tag = "Player";
    auto& body = bus.add<RigidBody>();
    body.set_use_gravity(false);
    bus.add<Recorder>(&log);
    auto& hull = object("BusBody", {-6, 0, 0}, &bus);
    box(hull, {2, 1, 1});
    hull.add<Recorder>(&log);
    auto& roof = object("Roof", {-6, 1, 0}, &bus);
    box(roof, {2, 0.2f, 1});
    ASSERT_EQ(body.colliders().size(), 2u);
    body.set_velocity({4, 0, 0});
    e.seconds(1.2);

    // The trigger hears each part that enters; the body's object hears the trigger once per
    // part; the part's own object hears nothing.
    EXPECT_EQ(count("Stop enter BusBody#"), 1);
    EXPECT_EQ(count("Stop enter Roof#"), 1);
    EXPECT_EQ(count("Bus enter Stop#pickpoint"), 2);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("BusBody ", 0) == 0; }),
              0);
}

TEST_F(Physics, CollisionEnterReachesBothSidesOnceWhileTheyRest) {
    auto& ground = object("Ground", {0, -0.5f, 0});
    box(ground, {20, 1, 20});
    ground.add<Recorder>(&log);
    struct Normal : Component {
        Vec3 seen{};
        void on_collision_enter(const Collision& c) override { seen = c.normal; }
    };
    RigidBody& b = ball("Ball", {0, 2, 0}, {}, 0.5f, true);
    b.object().add<Recorder>(&log);
    auto& normal = b.object().add<Normal>();
    e.seconds(3);

    EXPECT_EQ(count("Ball hit Ground"), 1);
    EXPECT_EQ(count("Ground hit Ball"), 1);
    EXPECT_NEAR(b.object().position().y, 0.5f, 0.05f);  // resting on the ground
    EXPECT_NEAR(normal.seen.y, 1.0f, 0.01f);            // pointing towards the ball
    EXPECT_NEAR(length(b.velocity()), 0.0f, 0.05f);
}

TEST_F(Physics, ObjectsDestroyedOrDeactivatedDuringDeliveryHearNothingFurther) {
    // A coin that destroys itself on the first touch: its second listener and the ball's
    // later steps hear no more of it.
    auto& coin = object("Coin", {0, 0, 0});
    box(coin, {1, 1, 1}, true);
    coin.add<OnEnter>([this, &coin](Collider&) { scene->destroy(coin); });
    coin.add<Recorder>(&log);
    RigidBody& b = ball("Ball", {-0.9f, 0, 0}, {1, 0, 0});
    b.object().add<Recorder>(&log);
    // A gate that deactivates the ball that enters it: the ball's side, and the gate's later
    // listeners, hear nothing more of the ball.
    auto& gate = object("Gate", {0, 5, 0});
    box(gate, {1, 1, 1}, true);
    gate.add<OnEnter>([](Collider& c) { c.attached_rigid_body()->object().set_active(false); });
    gate.add<Recorder>(&log);
    RigidBody& other = ball("Other", {-0.9f, 5, 0}, {1, 0, 0});
    other.object().add<Recorder>(&log);
    scene->create("Marks").add<StageMarks>(&log);
    e.frames(20, 1.0 / 30);  // two steps a frame: the coin lives on until the frame ends

    EXPECT_EQ(count("Coin enter Ball#"), 0);
    EXPECT_EQ(count("Ball enter Coin#"), 0);
    EXPECT_EQ(count("Ball stay Coin#"), 0);
    EXPECT_EQ(count("Ball exit Coin#"), 0);
    EXPECT_EQ(scene->find("Coin"), nullptr);
    EXPECT_EQ(count("Gate enter Other#"), 0);
    EXPECT_EQ(count("Other enter Gate#"), 0);
    EXPECT_EQ(count("Gate stay Other#"), 0);
}

TEST_F(Physics, ADestroyedTriggerSendsNoMoreStays) {
    auto& zone = object("Zone", {0, 0, 0});
    box(zone, {4, 4, 4}, true);
    RigidBody& b = ball("Ball", {0, 0, 0}, {});
    b.object().add<Recorder>(&log);
    e.seconds(0.2);
    int stays = count("Ball stay Zone#");
    EXPECT_GT(stays, 0);
    scene->destroy(zone);
    e.seconds(0.5);
    EXPECT_EQ(count("Ball stay Zone#"), stays);
    EXPECT_EQ(count("Ball exit Zone#"), 0);
}

TEST_F(Physics, AKinematicBodyRidesItsMovingParentAndKeepsItsPoseWhenLetGo) {
    struct Mover : Component {
        Vec3 step{0.1f, 0, 0};
        void fixed_update() override {
            object().set_local_position(object().local_position() + step);
        }
    };
    auto& platform = object("Platform", {0, 0, 0});
    auto& mover = platform.add<Mover>();
    auto& bus = object("Bus", {0, 1, 0});
    box(bus, {2, 1, 4});
    auto& body = bus.add<RigidBody>();
    body.set_kinematic(true);
    body.set_use_gravity(false);
    bus.set_parent(&platform, true);
    e.seconds(1);  // 50 steps of 0.1

    EXPECT_NEAR(bus.position().x, 5.0f, 1e-4f);
    // Physics sees the body where the object is: a ray down from above meets its top.
    auto hit = world().raycast({5, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object().name, "Bus");
    EXPECT_NEAR(hit->point.y, 1.5f, 0.05f);

    bus.set_parent(nullptr, true);
    const Vec3 left = bus.position();
    e.seconds(0.5);
    EXPECT_NEAR(length(bus.position() - left), 0.0f, 1e-5f);
    EXPECT_GT(mover.object().position().x, 7.0f);
}

TEST_F(Physics, FreezingAndReleasingAMovingBodyLeavesItAtRest) {
    auto& ground = object("Ground", {0, -0.5f, 0});
    box(ground, {200, 1, 20});
    auto& bus = object("Bus", {0, 1, 0});
    box(bus, {2, 2, 4});
    auto& body = bus.add<RigidBody>();
    body.set_mass(1000);
    e.seconds(0.5);
    body.set_velocity({10, 0, 0});
    e.seconds(0.3);
    ASSERT_GT(length(body.velocity()), 5.0f);

    body.set_kinematic(true);
    e.seconds(0.5);
    const Vec3 frozen = bus.position();
    body.set_kinematic(false);
    e.seconds(1);
    EXPECT_NEAR(length(body.velocity()), 0.0f, 0.05f);
    EXPECT_NEAR(length(bus.position() - frozen), 0.0f, 0.05f);
}

TEST_F(Physics, GravityCanBeSwitchedOffAndOn) {
    RigidBody& b = ball("Ball", {0, 10, 0}, {}, 0.25f, false);
    e.seconds(1);
    EXPECT_NEAR(b.object().position().y, 10.0f, 1e-4f);
    b.set_use_gravity(true);
    e.seconds(1);
    // Free fall for a second: about 4.9 units (the first step starts from rest).
    EXPECT_NEAR(b.object().position().y, 10.0f - 4.9f, 0.25f);
}

TEST_F(Physics, AScriptMovingADynamicBodyTeleportsIt) {
    RigidBody& b = ball("Ball", {0, 0, 0}, {1, 0, 0});
    e.seconds(0.5);
    b.object().set_position({100, 0, 0});
    e.seconds(0.5);
    EXPECT_NEAR(b.object().position().x, 100.5f, 0.05f);
    EXPECT_NEAR(b.velocity().x, 1.0f, 1e-3f);
}

// What the screen draws of a body the physics moves in 0.02 s steps, in frames of another length:
// the place where it was one step before the frame's time, so a steady glide shows as one (the
// object itself jumps a step at a time and stands still in the frames between).
struct DrawnCase {
    const char* name;
    double frame;  // seconds
    bool kinematic;
};

class DrawnPoses : public Physics, public ::testing::WithParamInterface<DrawnCase> {};

TEST_P(DrawnPoses, FollowTheFramesTimeBetweenSteps) {
    const DrawnCase& c = GetParam();
    RigidBody& b = ball("Cone", {0, 0, 0}, {3, 0, 0});
    auto& top = object("Top", {0, 1, 0}, &b.object());
    if (c.kinematic) b.set_kinematic(true);
    e.seconds(0.1, c.frame);
    for (int i = 0; i < 30; ++i) {
        if (c.kinematic) b.object().set_position(b.object().position() + Vec3{0.05f, 0, 0});
        e.frames(1, c.frame);
        const glm::vec4 drawn = world_matrix(b.object()) * glm::vec4(0, 0, 0, 1);
        const glm::vec4 carried = world_matrix(top) * glm::vec4(0, 0, 0, 1);
        const Clock& clock = e->clock();
        const float want =
            c.kinematic ? b.object().position().x : 3.0f * static_cast<float>(clock.time - 0.02);
        ASSERT_NEAR(drawn.x, want, 1e-3f) << "frame " << i << " at " << clock.time;
        ASSERT_NEAR(carried.x, drawn.x, 1e-4f);
        ASSERT_NEAR(carried.y, drawn.y + 1, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, DrawnPoses,
                         ::testing::Values(DrawnCase{"Frames60Hz", 1.0 / 60, false},
                                           DrawnCase{"Frames144Hz", 1.0 / 144, false},
                                           DrawnCase{"Frames30Hz", 1.0 / 30, false},
                                           DrawnCase{"KinematicDrawnWhereItIs", 1.0 / 60, true}),
                         [](const auto& c) { return std::string(c.param.name); });

struct FastCase {
    const char* name;
    float speed;     // units per second
    Vec3 body_size;  // 0 x: a ball of radius body_size.y
    bool mesh_wall;
};

class FastBodies : public Physics, public ::testing::WithParamInterface<FastCase> {};

TEST_P(FastBodies, StopAtAWall) {
    const FastCase& c = GetParam();
    auto& wall = object("Wall", {10, 0, 0});
    if (c.mesh_wall) {
        // A single-sided sheet facing the way the body comes from.
        wall.add<MeshCollider>().set_mesh({{0, -5, -5}, {0, 5, -5}, {0, 5, 5}, {0, -5, 5}},
                                          {0, 1, 2, 0, 2, 3});
    } else {
        box(wall, {0.2f, 10, 10});
    }
    auto& mover = object("Mover", {0, 0, 0});
    if (c.body_size.x == 0)
        mover.add<SphereCollider>().set_radius(c.body_size.y);
    else
        box(mover, c.body_size);
    auto& body = mover.add<RigidBody>();
    body.set_use_gravity(false);
    body.set_velocity({c.speed, 0, 0});
    e.seconds(2);
    EXPECT_LT(mover.position().x, 10.0f) << c.name;
    EXPECT_LT(body.velocity().x, 1.0f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, FastBodies,
    ::testing::Values(FastCase{"ball_at_90_kmh", 25, {0, 0.2f, 0}, false},
                      FastCase{"ball_at_3x_90_kmh", 75, {0, 0.2f, 0}, false},
                      FastCase{"bus_at_90_kmh", 25, {10, 3, 2.5f}, false},
                      FastCase{"bus_into_a_mesh_sheet", 25, {10, 3, 2.5f}, true},
                      FastCase{"ball_into_a_mesh_sheet", 25, {0, 0.2f, 0}, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Physics, RaysFindTheNearestSolidPartAndPassTriggersUnlessAsked) {
    auto& near_wall = object("Near", {5, 0, 0});
    box(near_wall, {1, 4, 4});
    auto& far_wall = object("Far", {9, 0, 0});
    box(far_wall, {1, 4, 4});
    auto& zone = object("Zone", {2, 0, 0});
    box(zone, {1, 4, 4}, true);
    auto& bus = object("Bus", {0, 0, 10});
    bus.add<RigidBody>().set_kinematic(true);
    box(object("Front", {0, 0, 12}, &bus), {1, 1, 1});
    box(object("Back", {0, 0, 8}, &bus), {1, 1, 1});
    e.frames(2);  // the first fixed step takes in the changes

    auto hit = world().raycast({0, 0, 0}, {3, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object().name, "Near");
    EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    auto with_triggers = world().raycast({0, 0, 0}, {1, 0, 0}, PhysicsWorld::kUnlimited, true);
    ASSERT_TRUE(with_triggers);
    EXPECT_EQ(with_triggers->object().name, "Zone");
    EXPECT_FALSE(world().raycast({0, 0, 0}, {1, 0, 0}, 4.0f));
    EXPECT_FALSE(world().raycast({0, 0, 0}, {-1, 0, 0}));
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 0}));
    // A body made of parts answers with the part hit.
    auto part = world().raycast({0, 0, 20}, {0, 0, -1});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->object().name, "Front");
    EXPECT_EQ(part->collider->attached_rigid_body(), bus.get<RigidBody>());
}

TEST_F(Physics, ABallRestsOnAMeshFloorAndBadIndicesAreSkipped) {
    auto& floor = object("Floor", {0, 0, 0});
    floor.add<MeshCollider>().set_mesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                       {0, 2, 1, 0, 3, 2, 0, 1, 99, -1, 2, 3});
    RigidBody& b = ball("Ball", {0, 3, 0}, {}, 0.5f, true);
    e.seconds(3);
    EXPECT_NEAR(b.object().position().y, 0.5f, 0.05f);
}

TEST_F(Physics, ShapesFollowChangesToSizeTriggerFlagAndParts) {
    auto& wall = object("Wall", {3, 0, 0});
    auto& w = box(wall, {1, 1, 1});
    e.frames(1);
    EXPECT_NEAR(world().raycast({0, 0, 0}, {1, 0, 0})->distance, 2.5f, 1e-3f);
    w.set_size({3, 1, 1});
    e.frames(2);
    EXPECT_NEAR(world().raycast({0, 0, 0}, {1, 0, 0})->distance, 1.5f, 1e-3f);
    w.set_trigger(true);
    e.frames(2);
    EXPECT_FALSE(world().raycast({0, 0, 0}, {1, 0, 0}));
    // A body switched off hands its parts back to the scenery; switched on, it takes them again.
    auto& crate = object("Crate", {0, 0, 5});
    auto& crate_body = crate.add<RigidBody>();
    crate_body.set_use_gravity(false);
    box(object("Side", {0, 0, 5}, &crate), {1, 1, 1});
    EXPECT_EQ(crate_body.colliders().size(), 1u);
    crate_body.set_enabled(false);
    e.frames(1);
    auto side = world().raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(side);
    EXPECT_EQ(side->collider->attached_rigid_body(), nullptr);
    crate_body.set_enabled(true);
    EXPECT_EQ(crate_body.colliders().size(), 1u);
    crate.set_active(false);
    e.frames(1);
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}));
}

// Scenery stands still for steps on end, and the world skips what did not change; whatever a
// script changes (a piece's own pose, its parent's, a size) is felt in the next fixed step.
TEST_F(Physics, SceneryFollowsMovesOfItsPiecesAndOfTheirParentTheStepAfter) {
    auto& block = object("Block", {0, 0, 0});
    std::vector<SceneObject*> pieces;
    for (int i = 0; i < 4; ++i) {
        pieces.push_back(&object("Piece" + std::to_string(i), {10, 0, 3.0f * i}, &block));
        box(*pieces.back(), {1, 1, 1});
    }
    auto along_x = [&](float z) { return world().raycast({0, 0, z}, {1, 0, 0}); };
    auto distance_at = [&](float z) {
        auto hit = along_x(z);
        return hit ? hit->distance : -1.0f;
    };
    e.frames(30);  // long enough at rest for anything that settles to have settled
    EXPECT_NEAR(distance_at(3), 9.5f, 1e-3f);

    pieces[1]->set_local_position({6, 0, 3});  // the piece alone
    e.frames(2);
    EXPECT_NEAR(distance_at(3), 5.5f, 1e-3f);
    EXPECT_NEAR(distance_at(6), 9.5f, 1e-3f);  // its neighbours stay put

    block.set_local_position({-2, 0, 0});  // the whole block moves with its parent
    e.frames(2);
    EXPECT_NEAR(distance_at(0), 7.5f, 1e-3f);
    EXPECT_NEAR(distance_at(3), 3.5f, 1e-3f);
    EXPECT_NEAR(distance_at(9), 7.5f, 1e-3f);

    block.set_local_rotation(Quat::axis_angle({0, 1, 0}, 90));  // the pieces swing round
    e.frames(2);
    EXPECT_FALSE(along_x(3));
    Vec3 swung = pieces[2]->position();
    EXPECT_NEAR(std::fabs(swung.z), 10, 1e-3f);
    auto down = world().raycast(swung + Vec3{0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(down);
    EXPECT_EQ(down->object().name, "Piece2");
    EXPECT_NEAR(down->distance, 4.5f, 1e-3f);
    block.set_local_rotation({});
    block.set_local_scale({2, 2, 2});  // scaled pieces: rebuilt at their new size and place
    e.frames(2);
    EXPECT_NEAR(distance_at(0), 17, 1e-3f);  // centre at x = -2 + 2 * 10, half width 1
    EXPECT_NEAR(distance_at(6), 9, 1e-3f);   // Piece1 at -2 + 2 * 6, at z = 2 * 3

    // A piece switched off in the middle of the list leaves the others followed as before.
    block.set_local_scale({1, 1, 1});
    pieces[1]->get<BoxCollider>()->set_enabled(false);
    e.frames(2);
    EXPECT_LT(distance_at(3), 0);
    pieces[2]->get<BoxCollider>()->set_size({3, 1, 1});
    pieces[3]->set_local_position({4, 0, 9});
    e.frames(2);
    EXPECT_NEAR(distance_at(6), 6.5f, 1e-3f);
    EXPECT_NEAR(distance_at(9), 1.5f, 1e-3f);
    pieces[1]->get<BoxCollider>()->set_enabled(true);
    e.frames(2);
    EXPECT_NEAR(distance_at(3), 3.5f, 1e-3f);
}

// Pieces of two blocks set down in turn, so neither block's pieces come one after another: each
// piece follows its own block (and the block's own parent), whatever shape it has, and a piece
// moved from one block to the other follows its new block from then on.
TEST_F(Physics, InterleavedPiecesOfTwoBlocksEachFollowTheirOwnBlock) {
    auto& street = object("Street", {0, 0, 0});
    auto& west = object("West", {0, 0, 0}, &street);
    auto& east = object("East", {0, 0, 20}, &street);
    std::vector<SceneObject*> pieces;  // even: west at z 0, 3; odd: east at z 20, 23
    for (int i = 0; i < 4; ++i) {
        auto& piece = scene->create("Piece" + std::to_string(i), i % 2 ? &east : &west);
        piece.set_local_position({10, 0, 3.0f * static_cast<float>(i / 2)});
        if (i < 2)
            box(piece, {1, 1, 1});
        else if (i == 2)
            piece.add<SphereCollider>().set_radius(0.5f);
        else
            piece.add<CapsuleCollider>().set_radius(0.5f);
        pieces.push_back(&piece);
        e.frames(1);
    }
    auto distance_at = [&](float z) {
        auto hit = world().raycast({0, 0, z}, {1, 0, 0});
        return hit ? hit->distance : -1.0f;
    };
    e.frames(2);
    const float z[4] = {0, 20, 3, 23};
    for (float at : z) EXPECT_NEAR(distance_at(at), 9.5f, 1e-3f) << at;

    west.set_local_position({-4, 0, 0});  // the west block's pieces, and only they, come nearer
    e.frames(2);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(distance_at(z[i]), i % 2 ? 9.5f : 5.5f, 1e-3f) << i;

    street.set_local_position({2, 0, 0});  // both blocks, through their parent
    e.frames(2);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(distance_at(z[i]), i % 2 ? 11.5f : 7.5f, 1e-3f) << i;

    pieces[2]->get<SphereCollider>()->set_radius(1.5f);  // shapes read without a rebuild each step
    pieces[3]->get<CapsuleCollider>()->set_radius(1);
    e.frames(2);
    EXPECT_NEAR(distance_at(3), 6.5f, 1e-3f);
    EXPECT_NEAR(distance_at(23), 11, 1e-3f);

    pieces[0]->set_parent(&east, false);  // the same local place, now in the east block
    e.frames(2);
    EXPECT_LT(distance_at(0), 0);
    EXPECT_NEAR(distance_at(20), 11.5f, 1e-3f);  // Piece0 and Piece1 now stand at one place
    east.set_local_position({-6, 0, 20});
    e.frames(2);
    EXPECT_NEAR(distance_at(20), 5.5f, 1e-3f);
    EXPECT_NEAR(distance_at(3), 6.5f, 1e-3f);  // the west block stays where it was
}

namespace {

// Street
//   Block: Piece (10, 0, 0), Still (10, 0, 6)
//   East at (0, 0, 20): EastPiece (10, 0, 20)
// every piece a 1 m box, all at rest long enough for the world to stop looking at them.
struct StillTown {
    testing_support::TestEngine e;
    Scene* scene = nullptr;
    SceneObject *street = nullptr, *block = nullptr, *piece = nullptr, *east = nullptr;

    StillTown() {
        e.start([this](Scene& s) {
            scene = &s;
            street = &s.create("Street");
            block = &s.create("Block", street);
            east = &s.create("East", street);
            east->set_local_position({0, 0, 20});
            piece = &solid("Piece", block, {10, 0, 0});
            solid("Still", block, {10, 0, 6});
            solid("EastPiece", east, {10, 0, 0});
        });
        e.frames(30);
    }
    SceneObject& solid(const std::string& name, SceneObject* parent, Vec3 local) {
        auto& o = scene->create(name, parent);
        o.set_local_position(local);
        o.add<BoxCollider>();
        return o;
    }
    // The distance along +x from (0, 0, z) to the first box, or -1.
    float distance_at(float z, bool triggers = false) {
        auto hit = scene->system<PhysicsWorld>().raycast({0, 0, z}, {1, 0, 0},
                                                         PhysicsWorld::kUnlimited, triggers);
        return hit ? hit->distance : -1.0f;
    }
};

struct Sighting {
    float z;
    float distance;  // -1: nothing along that line
    bool triggers = false;
};

struct StillSceneryCase {
    const char* what;
    std::function<void(StillTown&)> change;
    std::vector<Sighting> then;
};

}  // namespace

// Scenery that stood still for a long time, changed in one of the ways a script can: the world
// follows it in the next fixed step, and whatever was not changed stays where it was.
TEST(StillScenery, FollowsEveryKindOfChangeTheStepAfter) {
    const StillSceneryCase cases[] = {
        {"nothing", [](StillTown&) {}, {{0, 9.5f}, {6, 9.5f}, {20, 9.5f}}},
        {"the piece moved",
         [](StillTown& t) {
             t.piece->set_local_position({6, 0, 0});
         },
         {{0, 5.5f}, {6, 9.5f}, {20, 9.5f}}},
        {"the piece placed in world space",
         [](StillTown& t) {
             t.piece->set_position({4, 0, 0});
         },
         {{0, 3.5f}, {6, 9.5f}}},
        {"its block moved",
         [](StillTown& t) {
             t.block->set_local_position({-2, 0, 0});
         },
         {{0, 7.5f}, {6, 7.5f}, {20, 9.5f}}},
        {"the street moved",
         [](StillTown& t) {
             t.street->set_local_position({-3, 0, 0});
         },
         {{0, 6.5f}, {6, 6.5f}, {20, 6.5f}}},
        {"the street scaled",
         [](StillTown& t) {
             t.street->set_local_scale({2, 2, 2});
         },
         {{0, 19}, {6, -1}, {12, 19}, {40, 19}}},
        {"the block turned",
         [](StillTown& t) {
             t.block->set_local_rotation(Quat::axis_angle({0, 1, 0}, 180));
         },
         {{0, -1}, {6, -1}, {20, 9.5f}}},
        {"the piece given to the east block as it stands",
         [](StillTown& t) { t.piece->set_parent(t.east, false); },
         {{0, -1}, {6, 9.5f}, {20, 9.5f}}},
        {"the piece given to the east block, which moves later",
         [](StillTown& t) {
             t.piece->set_parent(t.east);
             t.e.frames(10);
             t.east->set_local_position({-4, 0, 20});
         },
         {{0, 5.5f}, {6, 9.5f}, {20, 5.5f}}},
        // The block's address may be reused before the world looks at the piece again.
        {"the piece given to the east block, its old block destroyed",
         [](StillTown& t) {
             t.piece->set_parent(t.east);
             t.scene->destroy(*t.block);
             t.e.frames(1);
             auto& newcomer = t.scene->create("Newcomer", t.street);
             t.solid("NewPiece", &newcomer, {30, 0, 40});
             t.e.frames(10);
             t.east->set_local_position({-4, 0, 20});
         },
         {{0, 5.5f}, {6, -1}, {20, 5.5f}, {40, 29.5f}}},
        {"its box resized",
         [](StillTown& t) {
             t.piece->get<BoxCollider>()->set_size({3, 1, 1});
         },
         {{0, 8.5f}, {6, 9.5f}}},
        {"its box's centre shifted",
         [](StillTown& t) {
             t.piece->get<BoxCollider>()->set_center({-4, 0, 0});
         },
         {{0, 5.5f}, {6, 9.5f}}},
        {"it became a trigger",
         [](StillTown& t) { t.piece->get<BoxCollider>()->set_trigger(true); },
         {{0, -1}, {0, 9.5f, true}, {6, 9.5f}}},
        {"its box switched off",
         [](StillTown& t) { t.piece->get<BoxCollider>()->set_enabled(false); },
         {{0, -1}, {6, 9.5f}}},
        {"a new piece in its block",
         [](StillTown& t) {
             t.solid("New", t.block, {5, 0, 0});
         },
         {{0, 4.5f}, {6, 9.5f}}},
    };
    for (const StillSceneryCase& c : cases) {
        StillTown t;
        c.change(t);
        t.e.frames(2);
        for (const Sighting& s : c.then)
            EXPECT_NEAR(t.distance_at(s.z, s.triggers), s.distance, 1e-3f)
                << c.what << ", at z " << s.z << (s.triggers ? " (triggers too)" : "");
    }
}

// The pieces under one parent are one object to Bullet; every ray hit and contact still names the
// piece itself, also after a piece in the middle is switched off and the others change places.
TEST_F(Physics, PiecesOfABlockAnswerRaysAndContactsAsThemselves) {
    auto& block = object("Block", {0, 0, 0});
    std::vector<BoxCollider*> pieces;
    for (int i = 0; i < 4; ++i) {
        auto& piece = object("Piece" + std::to_string(i), {5, 0, 4.0f * i}, &block);
        pieces.push_back(&box(piece, {1, 2, 2}));
        piece.add<Recorder>(&log);
    }
    e.frames(2);
    for (int i = 0; i < 4; ++i) {
        auto hit = world().raycast({0, 0, 4.0f * i}, {1, 0, 0});
        ASSERT_TRUE(hit) << i;
        EXPECT_EQ(hit->collider, pieces[static_cast<std::size_t>(i)]);
        EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    }
    pieces[0]->set_enabled(false);  // the last piece takes its place within the group
    e.frames(2);
    EXPECT_FALSE(world().raycast({0, 0, 0}, {1, 0, 0}));
    EXPECT_EQ(world().raycast({0, 0, 12}, {1, 0, 0})->collider, pieces[3]);
    EXPECT_EQ(world().raycast({0, 0, 4}, {1, 0, 0})->collider, pieces[1]);

    // A ball thrown at Piece3 and a sensor carried through Piece1 by a kinematic body.
    RigidBody& b = ball("Ball", {2, 0, 12}, {6, 0, 0});
    b.object().add<Recorder>(&log);
    auto& cart = object("Cart", {5, 0, 1});
    cart.add<RigidBody>().set_kinematic(true);
    auto& sensor = object("Sensor", {5, 0, 1}, &cart);
    box(sensor, {0.5f, 0.5f, 0.5f}, true);
    sensor.add<Recorder>(&log);
    for (int i = 0; i < 50; ++i) {
        cart.set_local_position(cart.local_position() +
                                Vec3{0, 0, 0.1f});  // through Piece1 (z 3 to 5) and on to z 6
        e.frames(1);
    }
    EXPECT_EQ(count("Ball hit Piece3"), 1);
    EXPECT_EQ(count("Piece3 hit Ball"), 1);
    EXPECT_LT(b.object().position().x, 4.5f);  // stopped by the piece, not passed through
    EXPECT_EQ(count("Sensor enter Piece1#"), 1);
    EXPECT_EQ(count("Piece1 enter Sensor#"), 1);
    EXPECT_EQ(count("Sensor exit Piece1#"), 1);
    EXPECT_EQ(count("Piece0 enter Sensor#"), 0);  // switched off before the sensor came
    EXPECT_EQ(count("Piece2 enter Sensor#"), 0);
}

}  // namespace
