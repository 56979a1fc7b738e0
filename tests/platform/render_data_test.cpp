// Render data as headless keeps it: meshes, materials, renderers, lights, the sky and models.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/render_world.h"
#include "support/test_engine.h"

using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Vec3;

namespace {
void expect_near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Mesh, PrimitivesAreClosedOutwardFacingAndSized) {
    struct Case {
        const char* what;
        std::shared_ptr<const Mesh> mesh;
        Vec3 size;
    };
    const Case cases[] = {
        {"box", Mesh::box({2, 3, 4}), {2, 3, 4}},  {"cylinder", Mesh::cylinder(0.5f, 2), {1, 2, 1}},
        {"cone", Mesh::cone(1, 0, 3), {2, 3, 2}},  {"cut cone", Mesh::cone(1, 0.5f, 1), {2, 1, 2}},
        {"sphere", Mesh::sphere(1.5f), {3, 3, 3}}, {"plane", Mesh::plane(4, 6), {4, 0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Mesh& m = *c.mesh;
        ASSERT_GT(m.triangle_count(), 0u);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // Round shapes with few sides fall a little short of their radius between corners.
        expect_near(m.bounds.size(), c.size, 0.1f);
        expect_near(m.bounds.center(), {0, 0, 0}, 0.05f);
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const auto& a = m.vertices[m.indices[t]];
            const auto& b = m.vertices[m.indices[t + 1]];
            const auto& d = m.vertices[m.indices[t + 2]];
            // Counter-clockwise from the front in our left-handed space (what the window culls
            // by), and facing away from the middle of the shape.
            Vec3 facing = engine::cross(d.position - a.position, b.position - a.position);
            ASSERT_GT(engine::dot(facing, a.normal), 0) << "triangle " << t / 3;
            Vec3 middle = (a.position + b.position + d.position) * (1.0f / 3);
            if (c.size.y > 0) {
                EXPECT_GE(engine::dot(middle, a.normal), 0) << "triangle " << t / 3;
            }
            EXPECT_NEAR(engine::length(a.normal), 1, 1e-4f);
        }
    }
}

TEST(Material, NamedColoursReadTheirDefaultsUntilSet) {
    Material m("marker", Color::rgb(0xffcc00));
    // The main colour is "_Color"; a tint leaves it unchanged until set; nothing glows until set.
    EXPECT_EQ(m.get_color("_Color"), Color::rgb(0xffcc00));
    EXPECT_EQ(m.get_color("_TintColor"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(m.get_color("_EmissionColor"), (Color{0, 0, 0, 1}));
    EXPECT_EQ(m.get_color("_AnyOther"), (Color{1, 1, 1, 1}));
    EXPECT_TRUE(m.has_color("_Color"));
    EXPECT_FALSE(m.has_color("_TintColor"));
    EXPECT_EQ(m.drawn_color(), Color::rgb(0xffcc00));

    m.set_color("_TintColor", {0, 1, 0, 1});
    EXPECT_TRUE(m.has_color("_TintColor"));
    EXPECT_EQ(m.get_color("_TintColor"), (Color{0, 1, 0, 1}));
    EXPECT_EQ(m.drawn_color(), (Color{0, 0.8f, 0, 1}));
    m.set_color("_Color", {1, 1, 1, 0.5f});
    EXPECT_EQ(m.color, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(m.drawn_color(), (Color{0, 1, 0, 0.5f}));

    // A fresh material: white, untextured, lit, offset zero.
    Material plain;
    EXPECT_EQ(plain.color, (Color{1, 1, 1, 1}));
    EXPECT_TRUE(plain.texture.empty());
    EXPECT_EQ(plain.texture_offset, (engine::Vec2{0, 0}));
    EXPECT_EQ(plain.texture_scale, (engine::Vec2{1, 1}));
    EXPECT_FALSE(plain.unlit);

    auto sky = engine::sky_material("morning", Color::rgb(0x4a90e0), Color::rgb(0xd0e4f4),
                                    Color::rgb(0x707060), Color::rgb(0xfff4e0));
    EXPECT_EQ(sky->name, "morning");
    EXPECT_EQ(sky->color, Color::rgb(0x4a90e0));
    EXPECT_EQ(sky->get_color("_HorizonColor"), Color::rgb(0xd0e4f4));
    EXPECT_EQ(sky->get_color("_GroundColor"), Color::rgb(0x707060));
    EXPECT_EQ(sky->get_color("_SunColor"), Color::rgb(0xfff4e0));
}

TEST(MeshRenderer, SharedMaterialsChangeTogetherAndOwnCopiesAlone) {
    testing_support::TestEngine e;
    auto paint = Material::make("busmaterial", Color::rgb(0xf0c020));
    MeshRenderer *body = nullptr, *roof = nullptr;
    e.start([&](engine::Scene& s) {
        body = &s.create("Body").add<MeshRenderer>(Mesh::box(), paint);
        roof = &s.create("Roof").add<MeshRenderer>(Mesh::box(), paint);
    });
    // A repaint of the shared material shows on every part that holds it.
    paint->color = Color::rgb(0x2060e0);
    EXPECT_EQ(body->material->color, Color::rgb(0x2060e0));
    EXPECT_EQ(roof->material->color, Color::rgb(0x2060e0));

    // One renderer's own copy: its tint and texture offset touch it alone, and it stays its own.
    Material& own = roof->own_material();
    own.set_color("_TintColor", {0, 1, 0, 1});
    own.texture_offset = {0.25f, 0};
    EXPECT_EQ(&roof->own_material(), &own);
    EXPECT_EQ(roof->material.get(), &own);
    EXPECT_EQ(own.color, Color::rgb(0x2060e0));  // copied from the shared one
    EXPECT_FALSE(paint->has_color("_TintColor"));
    EXPECT_EQ(paint->texture_offset, (engine::Vec2{0, 0}));
    paint->color = Color::rgb(0xff0000);
    EXPECT_EQ(own.color, Color::rgb(0x2060e0));

    // A renderer with no material gets a white one of its own.
    MeshRenderer& bare = e->scene().create("Bare").add<MeshRenderer>();
    EXPECT_EQ(bare.own_material().color, (Color{1, 1, 1, 1}));
}

TEST(MeshRenderer, WorldBoundsFollowTheObjectsTransform) {
    testing_support::TestEngine e;
    e.start([](engine::Scene&) {});
    auto& parent = e->scene().create("Parent");
    parent.set_local_position({10, 0, 0});
    parent.set_local_scale({2, 2, 2});
    auto& o = e->scene().create("Box", &parent);
    o.set_local_position({0, 1, 0});
    o.set_local_rotation(engine::Quat::euler(0, 90, 0));
    auto& r = o.add<MeshRenderer>(Mesh::box({4, 1, 2}), nullptr);
    engine::Bounds b = r.world_bounds();
    // Turned a quarter about y the box is 2 wide in x and 4 deep in z; the parent doubles it.
    expect_near(b.min, {8, 1, -4});
    expect_near(b.max, {12, 3, 4});
}

TEST(RenderWorld, HoldsWhatIsOnInTheOrderItCameOn) {
    testing_support::TestEngine e;
    e.start([](engine::Scene& s) {
        s.create("A").add<MeshRenderer>(Mesh::box(), nullptr);
        auto& b = s.create("B");
        b.add<MeshRenderer>(Mesh::box(), nullptr);
        b.set_active(false);  // built inactive: not drawn
    });
    engine::Scene& s = e->scene();
    engine::RenderWorld& world = engine::render_world(s);
    auto names = [&] {
        std::string out;
        for (auto* r : world.renderers()) out += r->object().name;
        return out;
    };
    EXPECT_EQ(names(), "A");
    s.find_including_inactive("B")->set_active(true);
    EXPECT_EQ(names(), "AB");
    s.find("A")->get<MeshRenderer>()->set_enabled(false);  // a marker hidden, kept
    EXPECT_EQ(names(), "B");
    s.find("A")->get<MeshRenderer>()->set_enabled(true);
    EXPECT_EQ(names(), "BA");
    s.destroy(*s.find("B"));
    e.frames(1);
    EXPECT_EQ(names(), "A");

    // Lights: the sun is the brightest directional one that is on.
    auto& day = s.create("daylight").add<engine::Light>();
    day.intensity = 1.1f;
    auto& dim = s.create("moon").add<engine::Light>();
    dim.intensity = 0.3f;
    auto& lamp = s.create("lamp").add<engine::Light>();
    lamp.kind = engine::LightKind::Point;
    lamp.intensity = 5;
    EXPECT_EQ(world.lights().size(), 3u);
    EXPECT_EQ(world.sun(), &day);
    day.object().set_active(false);
    EXPECT_EQ(world.sun(), &dim);
    dim.object().set_euler({90, 0, 0});  // straight down
    expect_near(dim.direction(), {0, -1, 0});

    // The sky and the fog that takes its horizon colour.
    EXPECT_EQ(world.sky, nullptr);
    EXPECT_EQ(world.fog_color(), world.fog.color);
    world.sky = engine::sky_material("evening", Color::rgb(0x402860), Color::rgb(0xf0a060),
                                     Color::rgb(0x403030));
    EXPECT_EQ(world.fog_color(), Color::rgb(0xf0a060));
    world.fog.use_sky_color = false;
    EXPECT_EQ(world.fog_color(), world.fog.color);
}

TEST(Model, BuildsNamedPartsUnderTheirParents) {
    testing_support::TestEngine e;
    e.start([](engine::Scene&) {});
    auto paint = Material::make("paint", Color::rgb(0xf0c020));
    auto tyre = Material::make("tyre", Color::rgb(0x202020));
    engine::Model bus;
    bus.box("Body", {2.5f, 3, 11}, paint, {0, 1.9f, 0})
        .pivot("SteerFL", {-1.2f, 0.5f, 3.5f})
        .cylinder("WheelFL", 0.5f, 0.4f, tyre, {0, 0, 0}, {0, 0, 90}, "SteerFL")
        .box("Orphan", {1, 1, 1}, paint, {}, {}, "NoSuchPart");

    engine::SceneObject& made = e->scene().instantiate(bus.as_template("Bus"));
    EXPECT_EQ(made.name, "Bus");
    ASSERT_NE(made.find_descendant("SteerFL/WheelFL"), nullptr);
    ASSERT_NE(made.find_child("Orphan"), nullptr);
    EXPECT_EQ(made.find_child("SteerFL")->get<MeshRenderer>(), nullptr);  // a bare pivot
    auto* wheel = made.find_descendant("SteerFL/WheelFL")->get<MeshRenderer>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->material, tyre);
    // The wheel lies along x at its pivot.
    engine::Bounds b = wheel->world_bounds();
    expect_near(b.size(), {0.4f, 1, 1}, 0.05f);
    expect_near(b.center(), {-1.2f, 0.5f, 3.5f}, 0.05f);
    EXPECT_EQ(engine::render_world(e->scene()).renderers().size(), 3u);

    // A second copy shares the meshes and materials of the first.
    engine::SceneObject& other = bus.build(e->scene(), "Bus2");
    EXPECT_EQ(other.find_child("Body")->get<MeshRenderer>()->mesh,
              made.find_child("Body")->get<MeshRenderer>()->mesh);
    EXPECT_EQ(other.find_child("Body")->get<MeshRenderer>()->material, paint);
}
