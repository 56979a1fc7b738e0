#include "content/gameplay/world_rescue.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics3d.h"
#include "platform/physics/rigid_body.h"
#include "platform/walker/character.h"
#include "platform/walker/road_network.h"

namespace content::gameplay {

namespace {
constexpr float kLookDown = 200;  // metres of ray below a body for the ground
// The ray starts this far over a body's origin: a walker's origin is at its feet, and a ray
// starting in the ground's surface would find nothing under someone standing on it.
constexpr float kLookFrom = 0.5f;
constexpr float kWalkerLift = 1.0f;
}  // namespace

void WorldRescue::start() {
    if (!gm) return;
    for (auto& bus : gm->BusPlayers) {
        auto* vehicle = bus ? bus->get<engine::Vehicle>() : nullptr;
        if (!vehicle) continue;
        engine::Ref<engine::SceneObject> ref(bus.get());
        vehicle->road_pose_near = [this, ref](engine::Vec3 at) {
            const engine::Vec3 forward =
                ref ? ref->rotation() * engine::Vec3{0, 0, 1} : engine::Vec3{0, 0, 1};
            return road_pose(at, forward);
        };
    }
}

std::optional<engine::GroundPose> WorldRescue::road_pose(engine::Vec3 at,
                                                         engine::Vec3 forward) const {
    const auto on = engine::scene_roads(scene()).nearest_on_edge(at);
    if (!on) return std::nullopt;
    engine::Vec3 along = on->direction;
    if (along.x * forward.x + along.z * forward.z < 0) along = along * -1.0f;
    const float yaw = std::atan2(along.x, along.z) * 180.0f / 3.14159265f;
    return engine::GroundPose{on->point, engine::Quat::euler(0, yaw, 0)};
}

bool WorldRescue::out_of_world(const engine::SceneObject& o) const {
    engine::Vec3 from = o.position();
    if (from.y < kBelowGround) return true;
    from.y += kLookFrom;
    const auto* own = o.get<engine::RigidBody>();
    const auto& world = scene().system<engine::PhysicsWorld>();
    for (int tries = 0; tries < 4; ++tries) {
        auto hit = world.raycast(from, {0, -1, 0}, kLookDown);
        if (!hit) return true;
        if (hit->collider->attached_rigid_body() != own) return false;
        from = hit->point + engine::Vec3{0, -0.05f, 0};
    }
    return false;
}

void WorldRescue::fixed_update() {
    if (!gm) return;
    if (auto* bus = gm->current_bus_object(); bus && bus->active_in_hierarchy()) {
        auto* vehicle = bus->get<engine::Vehicle>();
        if (vehicle && !vehicle->frozen() && out_of_world(*bus)) {
            vehicle->reset();
            gm->ShowNotificationPanel(kNotice);
        }
    }
    auto* walker = gm->walkingPlayer.get();
    if (!walker || walker->seated() || !walker->object().active_in_hierarchy()) return;
    auto& body = walker->object();
    if (!out_of_world(body)) return;
    if (auto spot = road_pose(body.position(), body.rotation() * engine::Vec3{0, 0, 1})) {
        body.set_position(spot->position + engine::Vec3{0, kWalkerLift, 0});
        body.set_rotation(spot->rotation);
        gm->ShowNotificationPanel(kNotice);
    }
}

}  // namespace content::gameplay
