// The draw list a small street builds: what is culled, in what order the rest is drawn, what
// gets merged, which lamps and shader variants each surface takes.
#include "world_draw/draw_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "support/test_engine.h"

namespace {

using engine::Color;
using engine::Material;
using engine::Mesh;
using namespace world_draw;

// Buffers named after the mesh they hold, as the GL side would make them.
class FakeUploads final : public MeshUploads {
  public:
    const MeshBuffers& buffers(const std::shared_ptr<const Mesh>& mesh) override {
        MeshBuffers& b = made[mesh.get()];
        b.source = mesh;
        b.vao = static_cast<unsigned>(made.size());
        return b;
    }
    std::map<const Mesh*, MeshBuffers> made;
};

// A camera at the origin looking down +z over a street: things ahead at known distances, one
// behind the camera and one past the draw distance.
struct Street {
    testing_support::TestEngine engine;
    engine::Camera* camera = nullptr;
    engine::SceneObject* car = nullptr;
    engine::SceneObject* wheel = nullptr;
    int frames = 0;
    WorldBatcher batcher;
    FakeUploads uploads;
    DrawList list;
    WorldQuality quality;
    FrameView view;
    FrameLighting light;

    explicit Street(bool with_lamp = false) {
        engine.start([&](engine::Scene& s) {
            auto& cam = s.create("Main Camera");
            cam.tag = "MainCamera";
            cam.set_local_position({0, 2, 0});
            camera = &cam.add<engine::Camera>();
            camera->orthographic = false;
            camera->far_clip = 1000;
            auto& sun = s.create("sun");
            sun.set_euler({50, 30, 0});
            sun.add<engine::Light>().shadows = true;
            auto solid = [&](const char* name, engine::Vec3 at, engine::Vec3 size, Color c) {
                auto& o = s.create(name);
                o.set_local_position(at);
                o.add<engine::MeshRenderer>(Mesh::box(size), Material::make(name, c));
                return &o;
            };
            solid("house", {0, 2, 20}, {4, 4, 4}, Color::rgb(0xe0c0a0));
            solid("behind", {0, 2, -20}, {4, 4, 4}, Color::rgb(0x808080));
            solid("far away", {0, 2, 400}, {4, 4, 4}, Color::rgb(0x808080));
            car = solid("car", {3, 1, 12}, {2, 1.5f, 4}, Color::rgb(0x2050c0));
            wheel = &s.create("wheel", car);
            wheel->set_local_position({1, -0.5f, 1.2f});
            wheel->add<engine::MeshRenderer>(Mesh::box({0.3f, 0.8f, 0.8f}),
                                             Material::make("tyre", Color::rgb(0x202020)));
            // The road in four lengths under one object, as a level lays a street.
            auto& road = s.create("road");
            auto tarmac = Material::make("road", Color::rgb(0x404040));
            for (int i = 0; i < 4; ++i) {
                auto& length = s.create("road length", &road);
                length.set_local_position({0, 0, 15.0f + 30.0f * static_cast<float>(i)});
                length.add<engine::MeshRenderer>(Mesh::plane(8, 30), tarmac);
            }
            auto glass = [&](const char* name, float z) {
                auto m = Material::make(name, {0.6f, 0.8f, 1, 0.5f});
                auto& o = s.create(name);
                o.set_local_position({-3, 1, z});
                o.add<engine::MeshRenderer>(Mesh::box({1, 1, 0.1f}), m);
            };
            glass("near glass", 8);
            glass("far glass", 30);
            auto& wall = s.create("wall");
            wall.set_local_position({6, 3, 40});
            auto painted = Material::make("wall", Color::rgb(0xc0c0c0));
            painted->texture = "windows";
            wall.add<engine::MeshRenderer>(Mesh::box({2, 6, 10}), painted);
            if (with_lamp) {
                auto& lamp = s.create("lamp");
                lamp.set_local_position({0, 5, 20});
                auto& l = lamp.add<engine::Light>();
                l.kind = engine::LightKind::Point;
                l.range = 6;
            }
        });
    }

    // One frame of the pass: the car drives on with its wheel turning, the rest stands still.
    void frame() {
        engine.frames(1);
        ++frames;
        car->set_local_position(car->local_position() + engine::Vec3{0, 0, 0.01f});
        wheel->set_euler({10.0f * static_cast<float>(frames), 0, 0});
        engine::Scene& s = engine->scene();
        engine::RenderWorld& world = engine::render_world(s);
        batcher.begin_frame();
        view = frame_view(world, *camera, {0, 0, 1280, 720});
        light = light_frame(world, *camera, view, quality);
        batcher.track(s, world);
        build_draw_list(batcher, view, light, quality, uploads, list);
    }

    // The item whose middle lies at `distance` from the eye, or null.
    const DrawItem* at(const std::vector<DrawItem>& items, float distance) const {
        for (const DrawItem& item : items)
            if (std::abs(item.distance - distance) < 0.05f) return &item;
        return nullptr;
    }
    static float from_eye(engine::Vec3 p) {
        return std::sqrt(p.x * p.x + (p.y - 2) * (p.y - 2) + p.z * p.z);
    }
};

TEST(DrawList, CullsWhatTheCameraCannotSeeAndOrdersTheRest) {
    Street street;
    street.frame();
    const DrawList& list = street.list;
    EXPECT_EQ(list.culled, 2) << "behind the camera and past the draw distance";
    EXPECT_EQ(list.meshes, 10);
    ASSERT_EQ(list.clear.size(), 2u);
    EXPECT_GT(list.clear[0].distance, list.clear[1].distance) << "see-through far to near";
    ASSERT_EQ(list.opaque.size(), 8u);
    // Standing things before what lies flat under them, whatever their distance.
    for (std::size_t i = 0; i < list.opaque.size(); ++i)
        EXPECT_EQ(list.opaque[i].layer, i < 4 ? Layer::Standing : Layer::Flat) << i;
    // Small plain meshes share the frame's merged buffer; the patterned wall keeps its own.
    const DrawItem* house = street.at(list.opaque, Street::from_eye({0, 2, 20}));
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->gpu, &list.frame_buffers);
    EXPECT_TRUE(house->variant & kBatched);
    const DrawItem* wall = street.at(list.opaque, Street::from_eye({6, 3, 40}));
    ASSERT_NE(wall, nullptr);
    EXPECT_NE(wall->gpu, &list.frame_buffers);
    EXPECT_EQ(wall->variant & (kTextured | kBatched), kTextured);
    EXPECT_EQ(list.frame_indices.size() % 3, 0u);
}

TEST(DrawList, WhatStandsStillIsMergedAndWhatMovesStaysLoose) {
    Street street;
    for (int i = 0; i <= kSettleFrames + 1; ++i) street.frame();
    const DrawList& list = street.list;
    EXPECT_GT(list.batches, 0);
    EXPECT_EQ(list.culled, 2);
    // The car's body is merged on the car and drawn where the car is now; its turning wheel is
    // put into the frame's buffer afresh each frame.
    int wheels = 0, bodies = 0;
    const engine::Vec3 car_at = street.car->position();
    for (const DrawItem& item : list.opaque) {
        wheels += item.gpu == &list.frame_buffers;
        if (item.batched && item.gpu != &list.frame_buffers &&
            std::abs(item.model[3].z - car_at.z) < 1e-4f && std::abs(item.model[3].x - 3) < 1e-4f)
            ++bodies;
    }
    EXPECT_EQ(wheels, 1);
    EXPECT_EQ(bodies, 1);
    // The road runs through several patches of ground: its pieces stay together, in one run.
    std::size_t flat_first = list.opaque.size();
    for (std::size_t i = 0; i < list.opaque.size(); ++i)
        if (list.opaque[i].layer == Layer::Flat && flat_first == list.opaque.size()) flat_first = i;
    ASSERT_LT(flat_first, list.opaque.size());
    std::size_t pieces = 0;
    for (const DrawItem& item : list.opaque) pieces += item.layer == Layer::Flat;
    EXPECT_GT(pieces, 1u);
    EXPECT_EQ(run_end(list.opaque, flat_first), flat_first + pieces);
    // The batches' geometry waits for the GL side.
    for (const auto& [key, batch] : street.batcher.batches()) {
        EXPECT_TRUE(batch->upload_pending);
        EXPECT_EQ(batch->indices.size(), static_cast<std::size_t>(batch->gpu.index_count));
    }
}

TEST(DrawList, LampsAndShadowsPickTheirVariants) {
    struct Case {
        const char* what;
        int lamps, shadow_map;
        bool house_lamp, shadows;
    };
    const Case cases[] = {
        {"low: no shadows, lamps", 8, 0, true, false},
        {"no lamps allowed", 0, 0, false, false},
        {"shadow map", 8, 1024, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Street street(true);
        street.quality.lamps = c.lamps;
        street.quality.shadow_map = c.shadow_map;
        street.frame();
        const DrawItem* house = street.at(street.list.opaque, Street::from_eye({0, 2, 20}));
        const DrawItem* wall = street.at(street.list.opaque, Street::from_eye({6, 3, 40}));
        ASSERT_NE(house, nullptr);
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ((house->variant & kLamps) != 0, c.house_lamp);
        EXPECT_EQ(house->lamps != 0, c.house_lamp);
        EXPECT_EQ(wall->lamps, 0) << "the lamp does not reach 20 m";
        EXPECT_EQ(street.light.shadows, c.shadows);
        EXPECT_EQ((house->variant & kShadows) != 0, c.shadows);
    }
}

TEST(DrawList, VertexFogOnlyOnSmallStandingThings) {
    Street street;
    street.quality.vertex_fog = true;
    street.frame();
    for (const DrawItem& item : street.list.opaque)
        EXPECT_EQ((item.variant & kVertexFog) != 0, item.layer == Layer::Standing && item.small)
            << item.distance;
    EXPECT_FALSE(street.list.opaque.back().variant & kVertexFog) << "the road";
}

}  // namespace
