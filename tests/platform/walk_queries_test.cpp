// The looks and body probes of traffic and walkers answer from fewer candidates than a walk of the
// whole physics world (bodies apart, and boxes of scenery known to be clear of a looker's line):
// the answers must be those of the whole walk, bit for bit, while the town changes under them.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics3d.h"
#include "platform/physics/rigid_body.h"
#include "platform/walker/walk_world.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

const btCollisionObject* body_of(const SceneObject* self) {
    for (const SceneObject* o = self; o; o = o->parent())
        if (auto* b = o->get<RigidBody>()) return b->bullet_body();
    return nullptr;
}

// The nearest solid along a -> b other than `self`, by Bullet's own walk of the whole world.
float whole_walk_hit(btCollisionWorld& world, Vec3 a, Vec3 b, const SceneObject* self) {
    struct Ray : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        const btCollisionObject* self = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != self && o->hasContactResponse() &&
                   ClosestRayResultCallback::needsCollision(proxy);
        }
    };
    btVector3 from(a.x, a.y, a.z), to(b.x, b.y, b.z);
    Ray ray(from, to);
    ray.self = body_of(self);
    world.rayTest(from, to, ray);
    return ray.hasHit() ? ray.m_closestHitFraction * length(b - a) : -1;
}

using Touch = std::tuple<const SceneObject*, std::string>;

std::string bits(Vec3 v) {
    std::string s(sizeof v, '\0');
    std::memcpy(s.data(), &v, sizeof v);
    return s;
}

// Every contact of bodies with the box, by Bullet's own walk of the whole world, sorted.
std::vector<Touch> whole_walk_touches(btCollisionWorld& world, Vec3 centre, Vec3 half, Quat turn,
                                      const SceneObject* self) {
    struct Contacts : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        const btCollisionObject* self = nullptr;
        std::vector<Touch> out;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != self && btRigidBody::upcast(o) && o->getUserPointer() &&
                   o->hasContactResponse() && ContactResultCallback::needsCollision(proxy);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            const bool probe_is_a = a->getCollisionObject() == probe;
            const btCollisionObject* other =
                probe_is_a ? b->getCollisionObject() : a->getCollisionObject();
            const btVector3& p = probe_is_a ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
            const auto* body = static_cast<const RigidBody*>(other->getUserPointer());
            out.emplace_back(&body->object(), bits({p.x(), p.y(), p.z()}));
            return 0;
        }
    } contacts;
    btBoxShape shape(btVector3(half.x, half.y, half.z));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion(turn.x, turn.y, turn.z, turn.w),
                                        btVector3(centre.x, centre.y, centre.z)));
    contacts.probe = &probe;
    contacts.self = body_of(self);
    world.contactTest(&probe, contacts);
    std::sort(contacts.out.begin(), contacts.out.end());
    return contacts.out;
}

std::vector<Touch> sorted_touches(const std::vector<WalkWorld::BodyTouch>& touches) {
    std::vector<Touch> out;
    for (const auto& t : touches) out.emplace_back(t.body, bits(t.point));
    std::sort(out.begin(), out.end());
    return out;
}

struct WalkQueries : ::testing::Test {
    testing_support::TestEngine e;
    Scene* scene = nullptr;

    void SetUp() override {
        e.start([this](Scene& s) { scene = &s; });
    }
    btCollisionWorld& bullet() { return scene->system<PhysicsWorld>().bullet(); }
    // At `at` in its parent's space.
    SceneObject& object(const std::string& name, Vec3 at, SceneObject* parent = nullptr) {
        auto& o = scene->create(name, parent);
        o.set_local_position(at);
        return o;
    }
    BoxCollider& box(SceneObject& o, Vec3 size) {
        auto& b = o.add<BoxCollider>();
        b.set_size(size);
        return b;
    }
    SceneObject& car(const std::string& name, Vec3 at) {
        auto& o = object(name, at);
        box(o, {1.8f, 1.4f, 4});
        o.add<RigidBody>().set_kinematic(true);
        return o;
    }
    SceneObject& walker(Vec3 at) {
        auto& o = object("Walker", at);
        auto& c = o.add<CapsuleCollider>();
        c.set_radius(0.3f);
        c.set_height(1.8f);
        c.set_center({0, 0.9f, 0});
        c.set_trigger(true);
        return o;
    }
    void step() { e.frames(1, 0.02); }
    float look(Vec3 a, Vec3 b, const SceneObject* self) {
        return WalkWorld::of(*scene).first_hit(a, b, self);
    }
};

// One looker looking down the same street step after step, while things come into its line
// in each way the world can change: each look sees what the whole walk sees.
TEST_F(WalkQueries, ALookerSeesWhatComesIntoItsLineHoweverItCame) {
    object("Ground", {0, -0.5f, 0}).add<BoxCollider>().set_size({400, 1, 400});
    auto& block = object("Block", {20, 0, 0});
    auto& piece = object("Piece", {0, 2, 0}, &block);
    box(piece, {5, 4, 5});
    auto& looker = car("Looker", {0, 0.7f, -30});
    auto& other = car("Other", {8, 0.7f, 0});
    walker({0, 0, 0});
    step();
    const Vec3 eye{0, 1.2f, -27.6f}, far{0, 1.2f, 20};
    struct Change {
        const char* what;
        bool blocks;  // whether the line then meets something
        std::function<void()> make;
    };
    auto& wall = object("Wall", {30, 1, 0});
    auto nothing = [] {};
    auto piece_to = [&](Vec3 p) { return [&piece, p] { piece.set_local_position(p); }; };
    auto block_to = [&](Vec3 p) { return [&block, p] { block.set_position(p); }; };
    auto piece_size = [&](Vec3 v) {
        return [&piece, v] { piece.get<BoxCollider>()->set_size(v); };
    };
    auto car_to = [&](Vec3 p) { return [&other, p] { other.set_position(p); }; };
    const std::vector<Change> changes = {
        {"a walker (a trigger) stands in the line", false, nothing},
        {"the piece slides into the line", true, piece_to({-20, 2, -10})},
        {"the piece slides out again", false, piece_to({0, 2, 0})},
        {"its block moves under it into the line", true, block_to({0, 0, 5})},
        {"the block moves away", false, block_to({20, 0, 0})},
        {"the piece grows into the line", true, piece_size({45, 4, 5})},
        {"the piece shrinks", false, piece_size({5, 4, 5})},
        {"a new piece of scenery on the line", true,
         [&] {
             box(wall, {1, 2, 1}).set_center({-30, 0, 0});
         }},
        {"the new piece goes", false, [&] { wall.get<BoxCollider>()->set_enabled(false); }},
        {"another car drives into the line", true, car_to({0, 0.7f, 5})},
        {"the car drives off", false, car_to({8, 0.7f, 0})},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        // Looks before the change fill the looker's memory of clear boxes.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(look(eye, far, &looker), whole_walk_hit(bullet(), eye, far, &looker));
            step();
        }
        c.make();
        step();
        const float seen = look(eye, far, &looker);
        EXPECT_EQ(seen, whole_walk_hit(bullet(), eye, far, &looker));
        EXPECT_EQ(seen >= 0, c.blocks);
        EXPECT_EQ(look(eye, far, &looker), seen);  // and again, from what it now remembers
    }
    // The line ends short of the ground and never hits itself.
    EXPECT_EQ(look({0, 1.2f, -27}, {0, 1.2f, -20}, &looker), -1);
    EXPECT_EQ(look(eye, {0, -0.5f, -27.6f}, &looker),
              whole_walk_hit(bullet(), eye, {0, -0.5f, -27.6f}, &looker));
}

// A town in motion: cars and walkers move every step, pieces of scenery now and then; many
// lookers look along lines near their last and anywhere. Every look and every body probe must
// agree with the whole walk bit for bit.
TEST_F(WalkQueries, LooksAndProbesInATownInMotionMatchTheWholeWalk) {
    Random dice(77);
    auto uniform = [&](float lo, float hi) { return lo + (hi - lo) * dice.value(); };
    object("Ground", {0, -0.5f, 0}).add<BoxCollider>().set_size({300, 1, 300});
    std::vector<SceneObject*> pieces;
    for (int b = 0; b < 6; ++b) {
        auto& block = object(
            "Block", {static_cast<float>(b % 3) * 40 - 60, 0, static_cast<float>(b / 3) * 40 - 20});
        for (int i = 0; i < 6; ++i) {
            auto& p = object(
                "Piece", {static_cast<float>(i % 3) * 8, 2, static_cast<float>(i / 3) * 8}, &block);
            if (i % 3 == 2)
                p.add<CapsuleCollider>().set_radius(0.5f);
            else
                box(p, {5, 4, 5});
            pieces.push_back(&p);
        }
    }
    box(object("Post", {5, 1, 5}), {0.3f, 2, 0.3f});  // scenery of its own, with no parent
    std::vector<SceneObject*> cars, walkers;
    for (int i = 0; i < 8; ++i)
        cars.push_back(&car("Car", {uniform(-70, 50), 0.7f, uniform(-30, 30)}));
    for (int i = 0; i < 8; ++i) walkers.push_back(&walker({uniform(-70, 50), 0, uniform(-30, 30)}));
    step();
    for (int round = 0; round < 200; ++round) {
        for (auto* c : cars) {
            Vec3 p = c->position() + Vec3{uniform(-0.4f, 0.4f), 0, uniform(-0.4f, 0.4f)};
            c->set_position(p);
            c->set_euler({0, uniform(0, 360), 0});
        }
        for (auto* w : walkers)
            w->set_position(w->position() + Vec3{uniform(-1, 1), 0, uniform(-1, 1)});
        if (round % 10 == 5) {
            SceneObject& p = *pieces[static_cast<std::size_t>(dice.range(0, 36))];
            p.set_local_position(p.local_position() + Vec3{uniform(-3, 3), 0, uniform(-3, 3)});
        }
        step();
        for (std::size_t k = 0; k < cars.size(); ++k) {
            const SceneObject& c = *cars[k];
            const Vec3 fwd = c.rotation() * Vec3{0, 0, 1};
            const Vec3 eye = c.position() + fwd * 2.35f + Vec3{0, 0.8f, 0};
            const Vec3 to = eye + fwd * 25;
            SCOPED_TRACE("round " + std::to_string(round) + " car " + std::to_string(k));
            ASSERT_EQ(look(eye, to, &c), whole_walk_hit(bullet(), eye, to, &c));
            const Vec3 anywhere{uniform(-80, 60), uniform(-1, 5), uniform(-40, 40)};
            ASSERT_EQ(look(eye, anywhere, &c), whole_walk_hit(bullet(), eye, anywhere, &c));
            // From inside the car too, by the overloads for a looker that keeps its own body.
            const RigidBody& body = *c.get<RigidBody>();
            const WalkWorld world = WalkWorld::of(*scene);
            ASSERT_EQ(world.first_hit(c.position(), anywhere, c, body),
                      whole_walk_hit(bullet(), c.position(), anywhere, &c));
            const Vec3 behind = c.position() - fwd * 10;  // back across the car itself
            ASSERT_EQ(world.first_hit(eye, behind, c, body),
                      whole_walk_hit(bullet(), eye, behind, &c));
            ASSERT_EQ(world.first_hit(eye, to, c, body), whole_walk_hit(bullet(), eye, to, &c));
            const Vec3 half{uniform(1, 14), 0.6f, uniform(2, 14)};
            ASSERT_EQ(sorted_touches(world.bodies_in_box(eye, half, c.rotation(), &c)),
                      whole_walk_touches(bullet(), eye, half, c.rotation(), &c));
            ASSERT_EQ(sorted_touches(world.bodies_in_box(c.position(), half, c.rotation(), body)),
                      whole_walk_touches(bullet(), c.position(), half, c.rotation(), &c));
        }
    }
}

}  // namespace
