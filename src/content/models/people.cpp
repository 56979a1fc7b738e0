#include <array>
#include <cstdlib>
#include <string>

#include "content/models/models.h"
#include "content/models/motion.h"
#include "content/models/parts.h"
#include "platform/core/scene_object.h"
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

    engine::Model m;
    // Legs and arms hang from pivots at the hip and shoulder so they can swing.
    for (float side : {-1.0f, 1.0f}) {
        const std::string n = side < 0 ? "Left" : "Right";
        m.pivot(n + "Leg", {side * 0.1f, 0.55f, 0});
        m.box(n + "Thigh", {0.15f, 0.5f, 0.16f}, trousers, {0, -0.25f, 0}, {}, n + "Leg");
        m.box(n + "Shoe", {0.16f, 0.08f, 0.24f}, shoes, {0, -0.51f, 0.03f}, {}, n + "Leg");
        m.pivot(n + "Arm", {side * 0.26f, 0.98f, 0});
        m.box(n + "Sleeve", {0.11f, 0.4f, 0.12f}, shirt, {0, -0.18f, 0}, {}, n + "Arm");
        m.box(n + "Hand", {0.09f, 0.09f, 0.09f}, skin, {0, -0.42f, 0}, {}, n + "Arm");
    }
    m.box("Torso", {0.4f, 0.48f, 0.24f}, shirt, {0, 0.8f, 0});
    m.box("Bag", {0.3f, 0.34f, 0.12f}, bag, {0, 0.82f, -0.18f});
    m.box("Head", {0.26f, 0.27f, 0.25f}, skin, {0, 1.2f, 0});
    m.box("Hair", {0.28f, 0.1f, 0.27f}, hair, {0, 1.35f, -0.01f});
    m.box("Fringe", {0.28f, 0.16f, 0.06f}, hair, {0, 1.28f, -0.12f});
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
