// Where to go is seen from a street away: a pick stop, the school's drop stop, the dino park's
// gate and a parking bay, each seen from the chase camera of a bus 100 m before it on its road, is
// drawn at every quality preset (inside the view and the preset's draw distance, with nothing
// built in between) and covers more than a few pixels of the 1280x720 canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "content/scene_table.h"
#include "desktop/desktop_services.h"
#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/glm_bridge.h"
#include "platform/core/services.h"
#include "platform/physics/physics3d.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/store/memory_preference_store.h"
#include "shell/MainMeny.h"
#include "shell/scene_index.h"
#include "world_draw/draw_list.h"
#include "world_draw/frame_lighting.h"

namespace {

constexpr float kWidth = 1280, kHeight = 720;
constexpr float kAfar = 100;  // metres from the bus to the marker

struct MarkerCase {
    const char* kind;
    bool parking;
    int level;
    const char* place;  // the stop or bay, under the level's root
};

const MarkerCase kCases[] = {
    {"pick stop", false, 0, "Stop1/Trigger"},
    {"the school", false, 0, "Stop2Site/Stop2"},
    {"dino park", false, 11, "Stop2Site/Stop2"},
    {"parking bay", true, 12, "Route/KerbSpot"},
};

// The screen area of a mesh's faces that face the camera, in pixels: for the convex pieces a
// marker is made of, the area it covers.
float covered_pixels(const engine::MeshRenderer& r, const glm::mat4& view_projection) {
    const glm::mat4 m = view_projection * r.world_matrix();
    auto screen = [&](const engine::Vec3& p) {
        const glm::vec4 c = m * glm::vec4(p.x, p.y, p.z, 1);
        return glm::vec2((c.x / c.w + 1) / 2 * kWidth, (1 - c.y / c.w) / 2 * kHeight);
    };
    float area = 0;
    const auto& v = r.mesh->vertices;
    const auto& idx = r.mesh->indices;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec2 a = screen(v[idx[i]].position), b = screen(v[idx[i + 1]].position),
                        c = screen(v[idx[i + 2]].position);
        const float twice = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        area += std::abs(twice) / 2;
    }
    return area / 2;  // each silhouette is covered by its front faces and its back faces
}

class MarkersFromAfar : public ::testing::TestWithParam<MarkerCase> {
  protected:
    void SetUp() override {
        const MarkerCase& c = GetParam();
        game_ = std::make_unique<engine::Engine>(
            std::make_unique<engine::MemoryPreferenceStore>(),
            engine::headless_services(engine::AdsMode::None, 4096));
        content::install(*game_);
        game_->prefs().set_int(c.parking ? "PLevel" : "Level", c.level);
        MainMeny::career = !c.parking;
        MainMeny::Parking = c.parking;
        game_->start(scene_index::Gameplay);
        game_->frame(1.0 / 60);
        gm_ = GameManager::Instance.get();
        ASSERT_NE(gm_, nullptr);
        gm_->StartGame();  // the chase camera on
    }

    std::unique_ptr<engine::Engine> game_;
    GameManager* gm_ = nullptr;
};

TEST_P(MarkersFromAfar, IsDrawnAndCoversSomePixelsAtEveryPreset) {
    const MarkerCase& c = GetParam();
    const auto& records = c.parking ? gm_->PmyLevels : gm_->myLevels;
    engine::SceneObject* root = records.at(static_cast<std::size_t>(c.level)).Level.get();
    ASSERT_NE(root, nullptr);
    engine::SceneObject* place = root->find_descendant(c.place);
    ASSERT_NE(place, nullptr) << c.place;
    place->set_active(true);  // as the route shows it when its turn comes
    engine::SceneObject* marker = place->find_child("cubeRenderer");
    ASSERT_NE(marker, nullptr);

    // The bus 100 m back along the way it comes, in the marker's lane, at rest.
    engine::SceneObject* bus = gm_->current_bus_object();
    ASSERT_NE(bus, nullptr);
    const engine::Vec3 along = place->rotation() * engine::Vec3{0, 0, 1};
    engine::Vec3 at = marker->position() - along * kAfar;
    at.y = 2.8f;
    bus->set_position(at);
    bus->set_rotation(place->rotation());
    for (int f = 0; f < 180; ++f) game_->frame(1.0 / 60);
    ASSERT_LT(engine::length(bus->position() - at), 3.0f) << "the bus did not stay where put";

    engine::Camera* camera = engine::main_camera(game_->scene());
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(&camera->object(), gm_->MainCamera.get()) << "the chase camera draws the road";
    const engine::Vec3 eye = camera->object().position();
    engine::RenderWorld& world = engine::render_world(game_->scene());
    const world_draw::FrameView view = world_draw::frame_view(
        world, *camera, {0, 0, static_cast<int>(kWidth), static_cast<int>(kHeight)});
    const auto planes = world_draw::frustum_planes(view.view_projection);

    std::vector<const engine::MeshRenderer*> parts;
    for (engine::SceneObject* o :
         {marker, marker->find_child("Beacon"), marker->find_child("Signpost")})
        if (o && o->active_in_hierarchy())
            if (auto* r = o->get<engine::MeshRenderer>(); r && r->enabled() && r->mesh)
                parts.push_back(r);
    ASSERT_FALSE(parts.empty());

    auto& physics = game_->scene().system<engine::PhysicsWorld>();
    for (int quality : {0, 2, 4}) {
        SCOPED_TRACE("quality level " + std::to_string(quality));
        const desktop::RenderPreset preset = desktop::render_preset(quality);
        world_draw::WorldQuality q;
        q.draw_distance = preset.draw_distance;
        const world_draw::FrameLighting light = world_draw::light_frame(world, *camera, view, q);
        float pixels = 0;
        bool drawn = false;
        for (const engine::MeshRenderer* r : parts) {
            glm::vec3 centre;
            float radius;
            world_draw::bounding_sphere(*r->mesh, r->world_matrix(), centre, radius);
            const bool culled =
                world_draw::sphere_outside(planes, centre, radius) ||
                glm::length(centre - engine::to_glm(eye)) - radius > light.draw_distance;
            if (culled) continue;
            drawn = true;
            pixels += covered_pixels(*r, view.view_projection);
            const engine::Vec3 to = engine::from_glm(centre) - eye;
            if (auto hit = physics.raycast(eye, to, engine::length(to) - radius)) {
                EXPECT_NE(hit->object().tag, "Building")
                    << r->object().name << " behind " << hit->object().name;
            }
        }
        EXPECT_TRUE(drawn) << c.kind << " culled from " << engine::length(marker->position() - eye)
                           << " m";
        EXPECT_GT(pixels, 150) << c.kind << " covers " << pixels << " pixels from "
                               << engine::length(marker->position() - eye) << " m";
    }
}

INSTANTIATE_TEST_SUITE_P(EachMarkerKind, MarkersFromAfar, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MarkerCase>& c) {
                             std::string name = c.param.kind;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
