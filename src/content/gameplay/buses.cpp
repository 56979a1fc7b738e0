#include <array>

#include "content/gameplay/stage.h"
#include "content/models/models.h"
#include "missions/BusTrigger.h"
#include "missions/DropPassenger.h"
#include "missions/TowBusActiv.h"
#include "missions/TrolleyActivator.h"
#include "platform/core/animator.h"
#include "platform/core/audio.h"
#include "platform/render/effect.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/vehicle.h"
#include "platform/walker/character.h"

namespace content::gameplay {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

// The door's state: the rules and the doors set "opendor" on this animator, the first among the
// bus's children; the bus's model swings its door by it.
void add_door(engine::Scene& s, SceneObject& bus) {
    s.create("animator", &bus).add<engine::Animator>();
}

// Three children ride along in every bus; at a drop stop they step out of the door and walk
// onto the pavement, on a path that belongs to the bus, so it fits whichever bus is driven.
std::vector<engine::Ref<SceneObject>> add_drop_children(engine::Scene& s, SceneObject& bus,
                                                        const engine::VehicleTuning& t) {
    const Vec3 half = t.body_size * 0.5f;
    const float ground = -half.y - 0.3f;
    std::vector<engine::Ref<SceneObject>> out;
    for (int k = 0; k < 3; ++k) {
        const float kf = static_cast<float>(k);
        auto& path = s.create("DropPath " + std::to_string(k + 1), &bus);
        const std::array<Vec3, 4> points = {{
            {half.x - 0.6f, ground, half.z - 2.2f},
            {half.x + 0.9f, ground, half.z - 2.2f},
            {half.x + 2.6f, ground, half.z - 2.6f - 0.9f * kf},
            {half.x + 4.5f, ground, half.z - 4.0f - 1.4f * kf},
        }};
        for (std::size_t i = 0; i < points.size(); ++i)
            s.create("Point " + std::to_string(i), &path).set_local_position(points[i]);

        auto& child = s.create("DropChild " + std::to_string(k + 1), &bus);
        child.set_active(false);
        child.set_local_position(points[0]);
        models::child(s, &child, k + 1);
        auto& walker = child.add<DropPassenger>();
        walker.animator = child.add<engine::Animator>();
        walker.waypointContainer = path;
        walker.lastone = (k == 2);  // the last one out shuts the door
        out.emplace_back(&child);
    }
    return out;
}

// Behind every bus: the tow bar, shown on the bus in play from the start, and the broken bus it
// pulls once the towing begins. Looks only: the towed bus has no body, so it cannot snag.
void add_tow(engine::Scene& s, SceneObject& bus, const engine::VehicleTuning& t, int index,
             std::vector<engine::Ref<SceneObject>>& bars,
             std::vector<engine::Ref<SceneObject>>& trolleys) {
    const Vec3 half = t.body_size * 0.5f;
    auto& bar = s.create("TowBar", &bus);
    bar.set_active(false);
    bar.set_local_position({0, -half.y + 0.5f, -half.z - 0.6f});
    bar.add<engine::MeshRenderer>(engine::Mesh::box({0.25f, 0.25f, 1.2f}),
                                  engine::Material::make("tow bar", Color::rgb(0x30343B)));
    bars.emplace_back(&bar);

    auto& trolley = s.create("Trolley", &bus);
    trolley.set_active(false);
    const auto& towed = bus_fleet()[0].tuning;
    trolley.set_local_position({0, 0, -half.z - 1.2f - towed.body_size.z / 2});
    auto& look = models::bus(s, &trolley, (index + 1) % kFleetSize);
    if (auto* body = look.find_child("Body"))
        if (auto* paint = body->get<engine::MeshRenderer>())
            paint->own_material().color = Color::rgb(0x7A7F87);  // dusty, out of service
    trolleys.emplace_back(&trolley);
}

}  // namespace

void build_buses(Stage& st) {
    auto& s = st.scene;
    const auto& fleet = bus_fleet();
    std::vector<engine::Ref<SceneObject>> tow_bars, trolleys;
    for (int i = 0; i < kFleetSize; ++i) {
        const engine::VehicleTuning& t = fleet[static_cast<std::size_t>(i)].tuning;
        const Vec3 half = t.body_size * 0.5f;
        SceneObject& bus = build_bus(s, i);

        auto& entry = bus.add<engine::VehicleEntry>();
        entry.door = {half.x + 0.9f, -half.y, half.z - 2.2f};
        s.create("BusDoor", &bus).set_local_position(entry.door);

        add_door(s, bus);
        auto& look = models::bus(s, &bus, i);
        if (auto* body = look.find_child("Body"))
            if (auto* paint = body->get<engine::MeshRenderer>(); paint && i == 0)
                st.gm.busmat = paint->material;

        auto& rules = bus.add<BusTrigger>();
        rules.busController = bus.get<engine::Vehicle>();
        rules.gameManager = st.gm;
        rules.audioSource = bus.add<engine::AudioSource>();
        rules.childrennoise = "children_noise";
        rules.explosionsound = "explosion";

        auto& fire = s.create("Fire", &bus);
        fire.set_active(false);
        fire.set_local_position({0, half.y, half.z - 1.5f});
        fire.add<engine::Effect>(engine::EffectKind::Fire);
        fire.add<engine::Animator>().set_enabled(false);
        rules.Fire = fire;

        auto& smoke = s.create("Smoke", &bus);
        smoke.set_active(false);
        smoke.set_local_position({-half.x + 0.4f, -half.y + 0.4f, -half.z - 0.3f});
        smoke.add<engine::Effect>(engine::EffectKind::Smoke);
        rules.Smoke = smoke;

        rules.explosion = [](engine::Scene& scene, SceneObject* parent) -> SceneObject& {
            auto& blast = scene.create("Explosion", parent);
            auto& effect = blast.add<engine::Effect>(engine::EffectKind::Explosion);
            effect.style.destroy_when_done = true;
            return blast;
        };

        for (auto& child : add_drop_children(s, bus, t)) rules.dropObjects.push_back(child);

        add_tow(s, bus, t, i, tow_bars, trolleys);
        st.gm.BusPlayers.emplace_back(&bus);
    }
    // Each bus shows the trolley that belongs to the bus in play.
    for (auto& bus : st.gm.BusPlayers) bus->add<TrolleyActivator>().Trolleys = trolleys;
    s.create("TowBusActiv").add<TowBusActiv>().towBus = tow_bars;
}

}  // namespace content::gameplay
