#pragma once

// The mission scene with what the bus's contact rules touch: the bus's fire and smoke, its
// sounds and blast, a trolley per bus, and tagged triggers and obstacles ahead of the bus that a
// test drives it into by moving it there.
#include <functional>
#include <string>
#include <vector>

#include "missions/ExtraEffect.h"
#include "missions/TrolleyActivator.h"
#include "missions/contact_scene.h"
#include "missions/mission_fixture.h"
#include "missions/nextCheckpoint.h"
#include "missions/nextPickPoint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"

namespace contact_fixture {

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;
using mission_fixture::MissionScene;
using mission_fixture::Mode;

// An effect template whose copies are named `name`.
inline engine::Template effect_named(const std::string& name) {
    return [name](engine::Scene& s, SceneObject* parent) -> SceneObject& {
        return s.create(name, parent);
    };
}

// Where the things a test adds stand: well ahead of every spawn point, one lane each.
inline Vec3 lane(int i) {
    return {12.0f * static_cast<float>(i), 1, 40};
}

class ContactTest : public mission_fixture::MissionTest {
  public:
    ContactTest() {
        customise = [this](MissionScene& m) {
            scene_ = &m;
            dress_buses(m);
            if (level) level(m);
        };
    }

    // Re-exported for table cases written outside the fixture.
    using MissionTest::active;
    using MissionTest::at;
    using MissionTest::frames;
    using MissionTest::gm;
    using MissionTest::prefs;
    using MissionTest::seconds;
    using MissionTest::text_of;

    // What the test adds to the mission scene before it starts.
    std::function<void(MissionScene&)> level;

    void begin(Mode mode = Mode::Parking) {
        set_mode(mode);
        start_mission();
        if (mode == Mode::Career) {
            seconds(10.2);  // the mission statement, then the clock runs
            EXPECT_TRUE(gm().gameStart);
        } else if (mode == Mode::Parking) {
            gm().StartGame();  // START on the mission card
            frames(1);
        }
    }

    SceneObject& bus() { return *gm().current_bus_object(); }
    BusTrigger& rules() { return *gm().current_bus_trigger(); }
    engine::RigidBody& body() { return *bus().get<engine::RigidBody>(); }
    bool frozen() { return body().is_kinematic(); }
    double now() { return game_.clock().time; }
    void run_until(double t) {
        while (now() < t) frames(1);
    }
    int vibrations() { return dynamic_cast<engine::RecordingDevice&>(game_.device()).vibrations(); }
    std::string notification() {
        return active("notificationPanel") ? text_of("notificationText") : "(none)";
    }
    bool alive(std::string_view name) {
        return game_.scene().find_including_inactive(name) != nullptr;
    }

    // Puts the bus, level and facing +z, inside `trigger` (moving ahead at `speed` m/s) and runs
    // a few fixed steps.
    void drive_into(const SceneObject& trigger, float speed = 0) {
        place_bus(trigger.position() + Vec3{0, bus_lift(), 0});
        if (speed > 0) body().set_velocity({0, 0, speed});
        frames(3);
    }
    // Puts the bus just before `obstacle` (which faces it with its -z side), its nose touching.
    void knock_into(const SceneObject& obstacle, float obstacle_depth = 1) {
        const float half = bus_length() / 2;
        place_bus(obstacle.position() + Vec3{0, bus_lift(), -(half + obstacle_depth / 2) + 0.15f});
        frames(3);
    }
    void leave() {
        place_bus({-60, mission_fixture::bus_height(gm().currentBus), -30});
        frames(3);
    }

    // A tagged trigger in lane i with its first child, the stop's camera pose, above and behind.
    static SceneObject& stop(MissionScene& m, const std::string& name, const std::string& tag,
                             int i) {
        auto& t = contact_scene::trigger_box(*m.scene, name, tag, lane(i));
        auto& view =
            mission_fixture::marker(*m.scene, name + "View", lane(i) + Vec3{2, 6, -10}, &t);
        view.set_euler({20, 10, 0});
        return t;
    }
    // The trigger's route marker: its next checkpoint (inactive) and its own marker cube.
    static nextCheckpoint& checkpoint(MissionScene& m, SceneObject& t, const std::string& next) {
        auto& c = t.add<nextCheckpoint>();
        auto& n = m.scene->create(next);
        n.set_active(false);
        c.nextWaypoint = &n;
        c.cubeRenderer = &m.scene->create(t.name + "Cube", &t).add<engine::MeshRenderer>();
        return c;
    }
    static nextPickPoint& pick_point(MissionScene& m, SceneObject& t, const std::string& next) {
        auto& p = t.add<nextPickPoint>();
        auto& n = m.scene->create(next);
        n.set_active(false);
        p.nextPoint = &n;
        return p;
    }
    // A solid static obstacle in lane i.
    static SceneObject& obstacle(MissionScene& m, const std::string& name, const std::string& tag,
                                 int i) {
        auto& o = m.scene->create(name);
        o.tag = tag;
        o.set_position(lane(i) + Vec3{0, 0.5f, 0});
        o.add<engine::BoxCollider>().set_size({3, 3, 1});
        return o;
    }

  protected:
    MissionScene* scene_ = nullptr;

  private:
    float bus_lift() const { return mission_fixture::bus_height(0) - 1; }
    float bus_length() {
        return content::bus_fleet()[static_cast<std::size_t>(gm().currentBus)].tuning.body_size.z;
    }
    void place_bus(Vec3 at) {
        bus().set_rotation(engine::Quat::identity());
        bus().set_position(at);
        if (!frozen()) {
            body().set_velocity({});
            body().set_angular_velocity({});
        }
    }

    // Every bus gets its fire (with its blaze animation, off), smoke, sounds, blast and its
    // trolleys: trolley k fits bus k.
    static void dress_buses(MissionScene& m) {
        engine::Scene& s = *m.scene;
        std::vector<Ref<SceneObject>> trolleys;
        for (int k = 0; k < mission_fixture::kBuses; ++k) {
            auto& t = s.create("Trolley" + std::to_string(k));
            t.set_active(false);
            trolleys.emplace_back(&t);
        }
        for (auto& b : m.gm->BusPlayers) {
            auto* rules = b->get<BusTrigger>();
            const std::string id = b->name;
            auto& fire = s.create(id + "Fire", b.get());
            fire.add<engine::Animator>().set_enabled(false);
            fire.set_active(false);
            rules->Fire = &fire;
            auto& smoke = s.create(id + "Smoke", b.get());
            smoke.set_active(false);
            rules->Smoke = &smoke;
            rules->audioSource = &b->add<engine::AudioSource>();
            rules->childrennoise = "childrennoise";
            rules->explosionsound = "explosion";
            rules->explosion = effect_named("Explosion");
            b->add<TrolleyActivator>().Trolleys = trolleys;
        }
    }
};

}  // namespace contact_fixture
