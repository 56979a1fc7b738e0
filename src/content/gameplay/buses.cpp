#include <array>

#include "content/gameplay/stage.h"
#include "missions/BusTrigger.h"
#include "missions/DropPassenger.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/character.h"
#include "platform/effect.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/vehicle.h"

namespace content::gameplay {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

// The garage's paint, bus by bus (the menu shows the same colours).
constexpr std::array<unsigned, kFleetSize> kPaint = {0xF5B700, 0x2E86DE, 0x27AE60, 0xD9483B};

SceneObject& part(engine::Scene& s, const char* name, SceneObject& parent, Vec3 at, Vec3 size,
                  std::shared_ptr<engine::Material> material) {
    auto& o = s.create(name, &parent);
    o.local_position = at;
    o.add<engine::MeshRenderer>(engine::Mesh::box(size), std::move(material));
    return o;
}

// The door on the kerb side slides back along the body while "opendor" is true.
void add_door(engine::Scene& s, SceneObject& bus, const engine::VehicleTuning& t) {
    const Vec3 half = t.body_size * 0.5f;
    const Vec3 shut{half.x + 0.05f, -0.1f, half.z - 1.6f};
    const Vec3 open{half.x + 0.2f, -0.1f, half.z - 2.8f};
    auto& door = part(s, "Door", bus, shut, {0.08f, t.body_size.y * 0.75f, 1.1f},
                      engine::Material::make("bus door", Color::rgb(0x9ED3F0)));
    auto& anim = door.add<engine::Animator>();
    engine::AnimationClip opening{"open", {{0, shut}, {0.6f, open}}, false, {}};
    engine::AnimationClip closing{"close", {{0, open}, {0.6f, shut}}, false, {}};
    anim.add_clip(opening);
    anim.add_clip(closing);
    anim.add_bool_transition("opendor", true, "open");
    anim.add_bool_transition("opendor", false, "close");
}

// Three children ride along in every bus; at a drop stop they step out of the door and walk
// onto the pavement, on a path that belongs to the bus, so it fits whichever bus is driven.
std::vector<engine::Ref<SceneObject>> add_drop_children(engine::Scene& s, SceneObject& bus,
                                                        const engine::VehicleTuning& t) {
    const Vec3 half = t.body_size * 0.5f;
    const float ground = -half.y - 0.3f;
    auto coat = engine::Material::make("child coat", Color::rgb(0xE85D75));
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
            s.create("Point " + std::to_string(i), &path).local_position = points[i];

        auto& child = s.create("DropChild " + std::to_string(k + 1), &bus);
        child.set_active(false);
        child.local_position = points[0];
        auto& body = s.create("Body", &child);
        body.local_position = {0, 0.55f, 0};
        body.add<engine::MeshRenderer>(engine::Mesh::cylinder(0.22f, 1.1f), coat);
        auto& walker = child.add<DropPassenger>();
        walker.animator = child.add<engine::Animator>();
        walker.waypointContainer = path;
        walker.lastone = (k == 2);  // the last one out shuts the door
        out.emplace_back(&child);
    }
    return out;
}

}  // namespace

void build_buses(Stage& st) {
    auto& s = st.scene;
    const auto& fleet = bus_fleet();
    for (int i = 0; i < kFleetSize; ++i) {
        const engine::VehicleTuning& t = fleet[static_cast<std::size_t>(i)].tuning;
        const Vec3 half = t.body_size * 0.5f;
        SceneObject& bus = build_bus(s, i);

        auto paint = engine::Material::make(std::string("bus paint ") + t.name,
                                            Color::rgb(kPaint[static_cast<std::size_t>(i)]));
        if (auto* shell = bus.find_child("BusBody"))
            shell->add<engine::MeshRenderer>(engine::Mesh::box(t.body_size), paint);
        if (i == 0) st.gm.busmat = paint;

        auto& entry = bus.add<engine::VehicleEntry>();
        entry.door = {half.x + 0.9f, -half.y, half.z - 2.2f};
        s.create("BusDoor", &bus).local_position = entry.door;

        add_door(s, bus, t);

        auto& rules = bus.add<BusTrigger>();
        rules.busController = bus.get<engine::Vehicle>();
        rules.gameManager = st.gm;
        rules.audioSource = bus.add<engine::AudioSource>();
        rules.childrennoise = "children_noise";
        rules.explosionsound = "explosion";

        auto& fire = s.create("Fire", &bus);
        fire.set_active(false);
        fire.local_position = {0, half.y, half.z - 1.5f};
        fire.add<engine::Effect>(engine::EffectKind::Fire);
        fire.add<engine::Animator>().set_enabled(false);
        rules.Fire = fire;

        auto& smoke = s.create("Smoke", &bus);
        smoke.set_active(false);
        smoke.local_position = {-half.x + 0.4f, -half.y + 0.4f, -half.z - 0.3f};
        smoke.add<engine::Effect>(engine::EffectKind::Smoke);
        rules.Smoke = smoke;

        rules.explosion = [](engine::Scene& scene, SceneObject* parent) -> SceneObject& {
            auto& blast = scene.create("Explosion", parent);
            auto& effect = blast.add<engine::Effect>(engine::EffectKind::Explosion);
            effect.style.destroy_when_done = true;
            return blast;
        };

        for (auto& child : add_drop_children(s, bus, t)) rules.dropObjects.push_back(child);

        st.gm.BusPlayers.emplace_back(&bus);
    }
}

}  // namespace content::gameplay
