#include <array>
#include <cstdlib>
#include <string>

#include "content/models/models.h"
#include "content/models/motion.h"
#include "content/models/parts.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh.h"
#include "platform/render/model.h"

namespace content::models {

engine::SceneObject& child(engine::Scene& s, engine::SceneObject* parent, int variant) {
    static constexpr std::array<unsigned, 6> kShirts = {0xe8554e, 0x3d8fe0, 0x55b15a,
                                                        0xf2b632, 0x9b59b6, 0xf07f3c};
    static constexpr std::array<unsigned, 4> kSkins = {0xf1c7a5, 0xd9a27c, 0xa86f4c, 0x7a4a2f};
    static constexpr std::array<unsigned, 4> kHair = {0x3b2a1e, 0x1e1a18, 0xc98f3d, 0x7a3e1d};
    const auto v = static_cast<std::size_t>(std::abs(variant));
    const unsigned shirt_hex = kShirts[v % kShirts.size()];
    const unsigned skin_hex = kSkins[(v / 2) % kSkins.size()];
    const unsigned hair_hex = kHair[(v / 3) % kHair.size()];
    auto shirt = paint(s, "shirt " + std::to_string(shirt_hex), shirt_hex);
    auto skin = paint(s, "skin " + std::to_string(skin_hex), skin_hex);
    auto hair = paint(s, "hair " + std::to_string(hair_hex), hair_hex);
    auto trousers = paint(s, "trousers", 0x2c3e66);
    auto shoes = paint(s, "shoes", 0x222222);
    auto bag = paint(s, "school bag", v % 2 ? 0xf4d03f : 0x1abc9c);

    auto eyes = paint(s, "eyes", 0x1d1b1a);
    auto straps = paint(s, "bag straps", 0x30343b);

    // Round parts are smooth-shaded meshes of few sides: the low-poly look. Parts of one colour
    // that never move apart are one mesh (fewer things to draw).
    using engine::Mesh;
    const auto hand_mesh = Mesh::sphere(0.05f, 5, 3);
    const auto torso_mesh = Mesh::cone(0.19f, 0.15f, 0.46f, 8);
    const auto sleeve_mesh = Mesh::cylinder(0.055f, 0.36f, 6);
    const auto leg_mesh = Mesh::cylinder(0.07f, 0.48f, 6);
    Mesh head;  // the neck and the head
    add_mesh(head, *Mesh::cylinder(0.05f, 0.08f, 6), {0, -0.15f, 0});
    add_mesh(head, *Mesh::sphere(0.145f, 8, 5), {});
    // The hair: a cap over the back and top of the head, the face left open, and a fringe.
    Mesh cap;
    add_mesh(cap, *Mesh::sphere(0.155f, 8, 4), {0, 0.045f, -0.03f}, {1, 0.8f, 1});
    add_box(cap, {0, 0.11f, 0.11f}, {0.24f, 0.06f, 0.05f});
    Mesh face, belts;  // the eyes; the bag's straps over the shoulders
    for (float side : {-1.0f, 1.0f}) {
        add_box(face, {side * 0.05f, 0.02f, 0.14f}, {0.035f, 0.035f, 0.02f});
        add_box(belts, {side * 0.1f, 0, 0}, {0.05f, 0.4f, 0.05f});
    }

    engine::Model m;
    // Legs and arms hang from pivots at the hip and shoulder so they can swing.
    for (float side : {-1.0f, 1.0f}) {
        const std::string n = side < 0 ? "Left" : "Right";
        m.pivot(n + "Leg", {side * 0.09f, 0.55f, 0});
        m.add(part(n + "Thigh", leg_mesh, trousers, {0, -0.25f, 0}, {}, n + "Leg"));
        m.box(n + "Shoe", {0.15f, 0.08f, 0.24f}, shoes, {0, -0.51f, 0.03f}, {}, n + "Leg");
        m.pivot(n + "Arm", {side * 0.23f, 0.98f, 0}, {0, 0, side * 6});
        m.add(part(n + "Sleeve", sleeve_mesh, shirt, {0, -0.17f, 0}, {}, n + "Arm"));
        m.add(part(n + "Hand", hand_mesh, skin, {0, -0.4f, 0}, {}, n + "Arm"));
    }
    m.add(part("Torso", torso_mesh, shirt, {0, 0.8f, 0}));
    m.add(part("Head", finished(std::move(head)), skin, {0, 1.2f, 0}));
    m.add(part("Hair", finished(std::move(cap)), hair, {0, 1.2f, 0}));
    m.add(part("Eyes", finished(std::move(face)), eyes, {0, 1.2f, 0}));
    // The school bag on the back, its flap a shade over it.
    m.box("Bag", {0.3f, 0.34f, 0.13f}, bag, {0, 0.82f, -0.2f});
    m.box("BagFlap", {0.31f, 0.14f, 0.14f}, straps, {0, 0.95f, -0.2f});
    m.add(part("Straps", finished(std::move(belts)), straps, {0, 0.86f, 0.155f}, {-8, 0, 0}));
    add_contact_shadow(m, s, 0.7f, 0.55f, {0, 0.035f, 0});
    engine::SceneObject& root = m.build(s, "Child", parent);

    auto& walk = root.add<WalkCycle>();
    for (auto* c : root.children()) {
        engine::Ref<engine::SceneObject> ref(c);
        if (c->name == "LeftLeg") walk.left_leg = ref;
        if (c->name == "RightLeg") walk.right_leg = ref;
        if (c->name == "LeftArm") walk.left_arm = ref;
        if (c->name == "RightArm") walk.right_arm = ref;
    }
    walk.stride = 0.35f;
    return root;
}

}  // namespace content::models
