/*
 * Builds the street's scenery: houses, trees, traffic cones, coins, lamps and stretches of road.
 * Each builder gets shared materials from paint, fills an engine::Model with parts and returns the
 * root that build makes. Sizes passed in are first raised to a minimum, and `variant` picks
 * colours or shapes by remainder, so the same number gives the same look. The coin and the street
 * light add components after build, since these need the finished objects.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "content/models/models.h"
#include "content/models/motion.h"
#include "content/models/parts.h"
#include "platform/core/scene_object.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"

namespace content::models {

namespace {

using engine::Vec3;

// The sign is dropped before the cast, as a negative int would become a huge size_t. For example,
// -7 with count 6 gives 1.
std::size_t pick(int variant, std::size_t count) {
    return static_cast<std::size_t>(std::abs(variant)) % count;
}

}  // namespace

engine::SceneObject& building(engine::Scene& s, engine::SceneObject* parent, Vec3 size,
                              int variant) {
    static constexpr std::array<unsigned, 6> kWalls = {0xf1e3c8, 0xd9826b, 0xa9c7e0,
                                                       0xb8dbc0, 0xe6c88f, 0xc9b6d9};
    static constexpr std::array<unsigned, 6> kRoofs = {0x8c6f5a, 0x6e4c44, 0x5b6e82,
                                                       0x5d7a63, 0x8a7453, 0x6f6184};
    // One index for both tables, so a wall colour comes with its own roof colour; the tables must
    // stay equally long. Variant 8 gives entry 2.
    const std::size_t v = pick(variant, kWalls.size());
    // The colour is part of the name because paint returns whatever material a name already has; a
    // plain "wall" would give every house the first one's colour.
    auto wall = paint(s, "wall " + std::to_string(kWalls[v]), kWalls[v], "windows");
    auto roof = paint(s, "roof " + std::to_string(kRoofs[v]), kRoofs[v]);
    auto door = paint(s, "door", 0x5a3d2b);
    auto base = paint(s, "plinth", 0x8d8d8d);
    // Must come before the parts, which all use the raised size. The least height, 3, leaves room
    // for the canopy, whose top is at 2.61.
    size = {std::max(size.x, 2.0f), std::max(size.y, 3.0f), std::max(size.z, 2.0f)};

    engine::Model m;
    // Two panes per tile either way: windows 3 m apart, floors 3.5 m high.
    m.add(part("Walls", tiled_box(size, {6, 7}), wall, {0, size.y / 2, 0}));
    // Half of 0.35 is 0.175, so the slab sinks 0.005 into the walls and leaves no gap. It juts out
    // 0.2 on each side.
    m.box("RoofEdge", {size.x + 0.4f, 0.35f, size.z + 0.4f}, roof, {0, size.y + 0.17f, 0});
    m.box("Plinth", {size.x + 0.1f, 0.5f, size.z + 0.1f}, base, {0, 0.25f, 0});
    // The door's front is 0.1 before the wall and the plinth's only 0.05, so the plinth does not
    // cover the door's foot.
    m.box("Door", {1.4f, 2.3f, 0.12f}, door, {0, 1.15f, size.z / 2 + 0.04f});
    m.box("Canopy", {2.2f, 0.12f, 1.0f}, roof, {0, 2.55f, size.z / 2 + 0.5f});
    // Small roofs go without the box. On an 8 by 8 house it is centred at x = 2, z = -2 and stays
    // within the edges.
    if (size.x > 6 && size.z > 6)
        m.box("RoofBox", {2.4f, 1.2f, 2.0f}, base, {size.x / 4, size.y + 0.9f, -size.z / 4});
    return m.build(s, "Building", parent);
}

engine::SceneObject& tree(engine::Scene& s, engine::SceneObject* parent, float height,
                          int variant) {
    height = std::max(height, 1.5f);
    auto bark = paint(s, "bark", 0x7a5532);
    engine::Model m;
    const float trunk = height * 0.35f;
    m.add(part("Trunk", engine::Mesh::cylinder(height * 0.045f + 0.06f, trunk, 6), bark,
               {0, trunk / 2, 0}));
    // Even variants get round leafy crowns, odd ones needles. A negative odd number leaves -1,
    // which is not 0, so it gets needles too.
    if (variant % 2 == 0) {
        static constexpr std::array<unsigned, 3> kLeaves = {0x5fae4e, 0x7cbf4a, 0x4f9a55};
        // Name and colour are worked out differently but must agree, as paint keeps a name's first
        // colour. Variants 0, 2, 4 give names 0, 2, 1 and colours 0, 1, 2; variant 6 is back at
        // name 0 and colour 0. Changing one formula alone would break the pairing.
        auto leaves =
            paint(s, "leaves " + std::to_string(variant % 3), kLeaves[pick(variant / 2, 3)]);
        // The crown's top is trunk + 1.8 r, about 0.94 of the height: a 6 m tree ends near 5.66.
        const float r = height * 0.33f;
        m.add(part("Crown", engine::Mesh::sphere(r, 6, 4), leaves, {0, trunk + r * 0.8f, 0}));
        m.add(part("CrownSide", engine::Mesh::sphere(r * 0.6f, 6, 4), leaves,
                   {r * 0.5f, trunk + r * 0.45f, r * 0.2f}));
    } else {
        auto needles = paint(s, "needles", 0x2f7d4f);
        // The needles start at 0.6 of the trunk. The lower cone fills the crown's first 0.6, the
        // upper one runs from 0.445 to 0.995, so they overlap and the tip stays just under
        // `height`.
        const float crown = height - trunk * 0.6f;
        m.add(part("CrownLow", engine::Mesh::cone(height * 0.3f, 0, crown * 0.6f, 7), needles,
                   {0, trunk * 0.6f + crown * 0.3f, 0}));
        m.add(part("CrownHigh", engine::Mesh::cone(height * 0.22f, 0, crown * 0.55f, 7), needles,
                   {0, trunk * 0.6f + crown * 0.72f, 0}));
    }
    return m.build(s, "Tree", parent);
}

engine::SceneObject& cone(engine::Scene& s, engine::SceneObject* parent) {
    auto orange = paint(s, "cone orange", 0xf26b1d);
    auto white = paint(s, "cone band", 0xf5f5f5);
    auto black = paint(s, "cone base", 0x2b2b2b);
    engine::Model m;
    m.box("Base", {0.42f, 0.05f, 0.42f}, black, {0, 0.025f, 0});
    // The pieces stack without gaps, at 0.05, 0.35, 0.49 and 0.75, and each one's top radius is
    // the next one's bottom radius. Change a height or radius and its neighbours must follow.
    m.add(part("Lower", engine::Mesh::cone(0.17f, 0.12f, 0.3f, 10), orange, {0, 0.2f, 0}));
    m.add(part("Band", engine::Mesh::cone(0.12f, 0.09f, 0.14f, 10), white, {0, 0.42f, 0}));
    m.add(part("Tip", engine::Mesh::cone(0.09f, 0.03f, 0.26f, 10), orange, {0, 0.62f, 0}));
    return m.build(s, "Cone", parent);
}

engine::SceneObject& coin(engine::Scene& s, engine::SceneObject* parent) {
    auto gold = paint(s, "coin gold", 0xf5c518);
    gold->set_color("_EmissionColor", {0.25f, 0.17f, 0.0f, 1});
    auto rim = paint(s, "coin rim", 0xd49a0a);
    engine::Model m;
    // Face and mark hang from this pivot, so both turn while the root stays still. With radius 0.5
    // at y = 1 the coin's lower edge is 0.5 above the ground.
    m.pivot("Spin", {0, 1, 0});
    m.add(part("Face", engine::Mesh::cylinder(0.5f, 0.1f, 14), gold, {}, {90, 0, 0}, "Spin"));
    // 0.14 deep against the coin's 0.1, so the mark stands out 0.02 on both faces.
    m.add(part("Mark", engine::Mesh::box({0.14f, 0.5f, 0.14f}), rim, {}, {}, "Spin"));
    engine::SceneObject& root = m.build(s, "Coin", parent);
    // 150 degrees a second is a full turn in 2.4 seconds.
    for (auto* c : root.children())
        if (c->name == "Spin") c->add<Spinner>().degrees_per_second = 150;
    return root;
}

engine::SceneObject& street_light(engine::Scene& s, engine::SceneObject* parent) {
    auto pole = paint(s, "lamp pole", 0x4a5560);
    auto glass = paint(s, "street lamp glass", 0xfdf3d8);
    engine::Model m;
    m.add(part("Foot", engine::Mesh::cylinder(0.18f, 0.5f, 6), pole, {0, 0.25f, 0}));
    m.add(part("Pole", engine::Mesh::cylinder(0.08f, 6, 6), pole, {0, 3, 0}));
    m.box("Arm", {0.1f, 0.1f, 1.6f}, pole, {0, 5.9f, 0.75f});
    m.box("Head", {0.45f, 0.16f, 0.8f}, pole, {0, 5.88f, 1.5f});
    m.box("Glass", {0.36f, 0.05f, 0.66f}, glass, {0, 5.78f, 1.5f});
    engine::SceneObject& root = m.build(s, "StreetLight", parent);

    // Created after build because it needs the root as its parent. It sits just below the glass,
    // whose underside is at about 5.75.
    auto& lamp_obj = s.create("Lamp", &root);
    lamp_obj.set_local_position({0, 5.6f, 1.5f});
    auto& light = lamp_obj.add<engine::Light>();
    light.kind = engine::LightKind::Point;
    light.color = {1, 0.82f, 0.55f, 1};
    light.intensity = 1.4f;
    light.range = 14;
    // The lamp starts dark; the NightLamp below is handed this light together with the glass.
    light.set_enabled(false);
    auto& night = root.add<NightLamp>();
    // This glass material is shared by all street lights of the scene, so a change made to it
    // through one lamp shows on every one.
    night.glass = glass;
    night.lights.emplace_back(&light);
    return root;
}

engine::SceneObject& road(engine::Scene& s, engine::SceneObject* parent, float length, float width,
                          int lanes) {
    length = std::max(length, 1.0f);
    width = std::max(width, 3.0f);
    // At least one lane, so the division for the lane width is never by zero.
    lanes = std::clamp(lanes, 1, 8);
    auto asphalt = paint(s, "asphalt", 0x4a4d52);
    auto marks = paint(s, "lane marks", 0xf4f1e6);
    auto kerb = paint(s, "kerb", 0xb9b9b4);
    auto pavement = paint(s, "pavement", 0xbcb8ae);

    engine::Model m;
    engine::Mesh surface;
    add_strip(surface, length, -width / 2, width / 2, 0);
    m.add(part("Asphalt", finished(std::move(surface)), asphalt, {0, 0.02f, 0}));

    // Lane lines between the lanes, edge lines near each kerb: all one mesh.
    engine::Mesh lines;
    // Width 12 with 4 lanes gives lanes of 3 and dashed lines at x = -3, 0 and 3. A single lane
    // gets no dashes.
    const float lane = width / static_cast<float>(lanes);
    for (int i = 1; i < lanes; ++i)
        add_dashes(lines, length, -width / 2 + lane * static_cast<float>(i), 0.15f, 3, 3);
    for (float side : {-1.0f, 1.0f}) {
        // Edge lines are 0.16 wide, their middle 0.35 in from the asphalt's edge.
        const float x = side * (width / 2 - 0.35f);
        const float z = length / 2;
        lines.add_quad({x - 0.08f, 0.01f, -z}, {x - 0.08f, 0.01f, z}, {x + 0.08f, 0.01f, z},
                       {x + 0.08f, 0.01f, -z}, {0, 1, 0});
    }
    // Raised 0.02 like the asphalt; with the lines' own 0.01 they lie 1 cm over it, which keeps
    // the two from flickering.
    m.add(part("LaneMarks", finished(std::move(lines)), marks, {0, 0.02f, 0}));

    engine::Mesh kerbs, walks;
    for (float side : {-1.0f, 1.0f}) {
        // The kerb starts where the asphalt ends and the pavement where the kerb ends, 0.24
        // further out. The kerb's top is at 0.18, the pavement's at 0.14. Together they add 2.74 a
        // side, so a road of width 7 takes up 12.48.
        add_box(kerbs, {side * (width / 2 + 0.12f), 0.09f, 0}, {0.24f, 0.18f, length});
        add_box(walks, {side * (width / 2 + 0.24f + 1.25f), 0.07f, 0}, {2.5f, 0.14f, length});
    }
    m.add(part("Kerbs", finished(std::move(kerbs)), kerb, {}));
    m.add(part("Pavements", finished(std::move(walks)), pavement, {}));
    return m.build(s, "Road", parent);
}

}  // namespace content::models
