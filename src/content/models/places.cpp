/*
 * Builds a ferry, a fire station and a car wash out of simple shapes. Each builder fetches its
 * materials through paint, lists named parts in an engine::Model and has build turn the list into
 * scene objects under the given parent, returning the root. Parts are placed from the root's
 * origin unless they name a pivot as their parent. The car wash goes one step further: after build
 * it finds its brushes by name and gives them Spinner components, so the names in its part list
 * and in that search must agree.
 */
#include <string>

#include "content/models/models.h"
#include "content/models/motion.h"
#include "content/models/parts.h"
#include "platform/core/scene_object.h"
#include "platform/render/light.h"
#include "platform/render/model.h"

namespace content::models {

namespace {

using engine::Vec3;

// A boat's hull: a box whose two ends taper to a blunt bow below the deck.
std::shared_ptr<const engine::Mesh> hull_mesh(float width, float height, float length) {
    engine::Mesh m;
    // For width 10 and length 28, w is 5, z is 14 and the keel's half width is 3.5. The deck's
    // tips reach z + 0.9 = 14.9, so the hull is a little longer than `length`.
    const float w = width / 2, z = length / 2, taper = 3.0f, bottom_w = w * 0.7f;
    const float top = 0, low = -height;
    // Deck outline and keel outline, from the bow around.
    const Vec3 dt[6] = {{0, top, z + taper * 0.3f},  {w, top, z - taper},   {w, top, -z + taper},
                        {0, top, -z - taper * 0.3f}, {-w, top, -z + taper}, {-w, top, z - taper}};
    // Same order as the deck outline: corner i here lies below corner i there, and the side faces
    // join them by index. The keel's tips stop at z - 0.5, short of the deck's, which gives the
    // bow and stern their slope.
    const Vec3 kb[6] = {{0, low, z - 0.5f},           {bottom_w, low, z - taper},
                        {bottom_w, low, -z + taper},  {0, low, -z + 0.5f},
                        {-bottom_w, low, -z + taper}, {-bottom_w, low, z - taper}};
    for (int i = 0; i < 6; ++i) {
        int j = (i + 1) % 6;
        // One flat normal per face, taken from three of its four corners.
        Vec3 n = normalized(cross(kb[j] - dt[i], dt[j] - dt[i]));
        Vec3 out = (dt[i] + dt[j]) * 0.5f;
        // The hull is centred on the origin, so the middle of a deck edge also gives the direction
        // outwards. A normal pointing against it is turned round. An outline that did not surround
        // the origin would break this test.
        if (dot(n, Vec3{out.x, 0, out.z}) < 0) n = -n;
        m.add_quad(dt[i], dt[j], kb[j], kb[i], n);
    }
    // A fan from corner 0: four triangles fill the six-cornered outline. This works because both
    // outlines are convex.
    for (int i = 1; i < 5; ++i) {
        m.add_triangle(dt[0], dt[i], dt[i + 1], {0, 1, 0});
        m.add_triangle(kb[0], kb[i], kb[i + 1], {0, -1, 0});
    }
    return finished(std::move(m));
}

}  // namespace

engine::SceneObject& ferry(engine::Scene& s, engine::SceneObject* parent) {
    auto hull = paint(s, "ferry hull", 0x1f4e8c);
    auto band = paint(s, "ferry band", 0xd63b35);
    auto white = paint(s, "ferry white", 0xf4f4f0, "windows");
    auto deck = paint(s, "ferry deck", 0x6b6f75);
    auto rail = paint(s, "ferry rail", 0xe8e8e8);
    auto funnel = paint(s, "ferry funnel", 0xf2b632);
    auto glass = paint(s, "ferry glass", 0x2a3b4c);
    const float w = 10, l = 34;

    engine::Model m;
    // The hull's top is its local y = 0, so the model's origin lies about at the car deck and the
    // hull reaches down to -3.25. Whoever places the ferry must sink it by the draught wanted.
    m.add(part("Hull", hull_mesh(w, 3.2f, l - 6), hull, {0, -0.05f, 0}));
    m.box("Waterline", {w * 0.72f, 0.3f, l - 8}, band, {0, -2.6f, 0});
    // Its top is at 0.03, clear of the hull's own top at -0.05, so the two surfaces do not flicker
    // through each other.
    m.box("CarDeck", {w - 0.6f, 0.1f, l - 6}, deck, {0, -0.02f, 0});
    for (float side : {-1.0f, 1.0f}) {
        m.box(side < 0 ? "WallLeft" : "WallRight", {0.5f, 1.4f, l - 8}, hull,
              {side * (w / 2 - 0.25f), 0.7f, 0});
        m.box(side < 0 ? "RailLeft" : "RailRight", {0.12f, 0.12f, l - 8}, rail,
              {side * (w / 2 - 0.25f), 1.5f, 0});
    }
    // The cabin stands on columns over one side, leaving the car deck open.
    m.add(part("Cabin", tiled_box({3.4f, 3.0f, 14}, {6, 7}), white, {w / 2 - 2.1f, 3.3f, -2}));
    // The columns run from 0 to 1.8, where the cabin's underside is (3.3 - 1.5). The whole-number
    // z makes each name distinct: Column-8, Column-2, Column4.
    for (float z : {-8.0f, -2.0f, 4.0f})
        m.box("Column" + std::to_string(static_cast<int>(z)), {0.3f, 1.8f, 0.3f}, rail,
              {w / 2 - 1.0f, 0.9f, z});
    // Rests on the cabin: 5.6 - 0.8 = 4.8, the cabin's top.
    m.box("Bridge", {3.8f, 1.6f, 3.0f}, white, {w / 2 - 2.1f, 5.6f, 1});
    // Larger than the bridge by 0.1 in width and depth, so the glass shows 0.05 outside its walls.
    m.box("BridgeGlass", {3.9f, 0.6f, 3.1f}, glass, {w / 2 - 2.1f, 5.8f, 1});
    m.cylinder("Funnel", 0.7f, 2.4f, funnel, {w / 2 - 2.1f, 6.2f, -5});
    m.box("FunnelBand", {1.5f, 0.4f, 1.5f}, hull, {w / 2 - 2.1f, 7.0f, -5});
    // Ramps down to the water at both ends, raised (the quay meets them).
    m.box("RampBow", {5.5f, 0.15f, 2.6f}, deck, {0, 0.6f, l / 2 - 1.7f}, {-20, 0, 0});
    // The opposite tilt mirrors the bow ramp.
    m.box("RampStern", {5.5f, 0.15f, 2.6f}, deck, {0, 0.6f, -l / 2 + 1.7f}, {20, 0, 0});
    return m.build(s, "Ferry", parent);
}

engine::SceneObject& fire_station(engine::Scene& s, engine::SceneObject* parent) {
    auto brick = paint(s, "fire station brick", 0xb5412f, "windows");
    auto trim = paint(s, "fire station trim", 0xf3ede2);
    auto door = paint(s, "fire station door", 0xd9302a, "stripes");
    auto roof = paint(s, "fire station roof", 0x4b4f56);
    auto apron = paint(s, "fire station apron", 0x9a9a96);
    auto beacon = paint(s, "fire station beacon", 0xff3b2f);
    // The material is shared by name, so another station in the scene writes the same values
    // again.
    beacon->set_color("_EmissionColor", {0.6f, 0.08f, 0.05f, 1});
    const float w = 24, d = 14, h = 8;

    engine::Model m;
    m.add(part("Walls", tiled_box({w, h, d}, {6, 7}), brick, {0, h / 2, 0}));
    m.box("Roof", {w + 0.6f, 0.4f, d + 0.6f}, roof, {0, h + 0.2f, 0});
    m.box("Cornice", {w + 0.2f, 0.5f, 0.3f}, trim, {0, h - 0.6f, d / 2 + 0.1f});
    m.box("Lintel", {w - 1.5f, 0.5f, 0.3f}, trim, {-1.5f, 5.1f, d / 2 + 0.1f});
    for (int i = 0; i < 3; ++i) {
        // Gives x = -9.5, -3.5 and 2.5. Doors 5 wide at steps of 6 leave 1 m between them, and the
        // last ends at x = 5, short of the tower, which begins at 7.5.
        const float x = -8 + 6.0f * static_cast<float>(i) - 1.5f;
        m.box("GarageDoor" + std::to_string(i + 1), {5, 4.6f, 0.2f}, door,
              {x, 2.3f, d / 2 + 0.05f});
    }
    m.box("Apron", {w, 0.04f, 8}, apron, {0, 0.02f, d / 2 + 4});
    // Stands inside the main block's outline, 0.5 in from its right and back walls, and rises from
    // the ground to 14, through the roof.
    m.add(part("Tower", tiled_box({4, 14, 4}, {6, 7}), brick, {w / 2 - 2.5f, 7, -d / 2 + 2.5f}));
    m.box("TowerRoof", {4.6f, 0.5f, 4.6f}, roof, {w / 2 - 2.5f, 14.25f, -d / 2 + 2.5f});
    // The roof's top is h + 0.4; half the beacon's height, 0.25, on top of that gives h + 0.65.
    m.box("Beacon", {0.7f, 0.5f, 0.7f}, beacon, {-w / 2 + 2, h + 0.65f, d / 2 - 1.5f});
    return m.build(s, "FireStation", parent);
}

engine::SceneObject& car_wash(engine::Scene& s, engine::SceneObject* parent) {
    auto frame = paint(s, "car wash frame", 0x2c7fb8);
    auto sign = paint(s, "car wash sign", 0xf5f5f5, "stripes");
    auto bristles = paint(s, "car wash brush", 0x3ec1d3, "stripes");
    auto core = paint(s, "car wash core", 0xe0e0e0);
    auto floor = paint(s, "car wash floor", 0x8fa3ad);
    const float w = 6, l = 9, h = 5;

    engine::Model m;
    m.box("Floor", {w, 0.05f, l}, floor, {0, 0.025f, 0});
    // The number in the name only keeps the four posts apart: side * 10 + z is cut to -14, -5, 5
    // and 14.
    for (float side : {-1.0f, 1.0f})
        for (float z : {-l / 2, l / 2})
            m.box("Post" + std::to_string(static_cast<int>(side * 10 + z)), {0.35f, h, 0.35f},
                  frame, {side * (w / 2), h / 2, z});
    m.box("BeamFront", {w + 0.35f, 0.5f, 0.35f}, frame, {0, h, l / 2});
    m.box("BeamBack", {w + 0.35f, 0.5f, 0.35f}, frame, {0, h, -l / 2});
    m.box("RoofRail", {0.35f, 0.35f, l}, frame, {-w / 2, h, 0});
    m.box("RoofRailR", {0.35f, 0.35f, l}, frame, {w / 2, h, 0});
    m.box("Sign", {3.4f, 0.9f, 0.1f}, sign, {0, h + 0.8f, l / 2});
    // Brushes: each hangs on a pivot that turns; the bristles are a fat cut cylinder.
    m.pivot("BrushLeft", {-w / 2 + 1.0f, 2.2f, 0});
    m.add(part("BristlesLeft", engine::Mesh::cylinder(0.65f, 3.6f, 10), bristles, {}, {},
               "BrushLeft"));
    // 4.2 against the bristles' 3.6, so the core shows 0.3 at either end.
    m.add(part("CoreLeft", engine::Mesh::cylinder(0.1f, 4.2f, 6), core, {}, {}, "BrushLeft"));
    m.pivot("BrushRight", {w / 2 - 1.0f, 2.2f, 0});
    m.add(part("BristlesRight", engine::Mesh::cylinder(0.65f, 3.6f, 10), bristles, {}, {},
               "BrushRight"));
    m.add(part("CoreRight", engine::Mesh::cylinder(0.1f, 4.2f, 6), core, {}, {}, "BrushRight"));
    // Two pivots, so that tilt and spin stay apart: the mount's 90 degrees about z lay the brush
    // across the bay, and the inner pivot turns about its own y, which now runs along the bay's
    // width.
    m.pivot("BrushTopMount", {0, h - 0.9f, -1.5f}, {0, 0, 90});
    m.pivot("BrushTop", {}, {}, "BrushTopMount");
    m.add(part("BristlesTop", engine::Mesh::cylinder(0.55f, w - 1.0f, 10), bristles, {}, {},
               "BrushTop"));
    // The spinners are added to live objects, so the model has to be built first.
    engine::SceneObject& root = m.build(s, "CarWash", parent);

    auto spin = [&](engine::SceneObject* o, float speed) {
        if (!o) return;
        auto& spinner = o->add<Spinner>();
        spinner.axis = {0, 1, 0};
        spinner.degrees_per_second = speed;
    };
    // Goes through the root's direct children only. The top brush hangs one level lower, under its
    // mount, hence the inner loop. The side brushes get opposite speeds and so turn opposite ways.
    for (auto* c : root.children()) {
        if (c->name == "BrushLeft") spin(c, 240);
        if (c->name == "BrushRight") spin(c, -240);
        if (c->name == "BrushTopMount")
            for (auto* g : c->children()) spin(g, 200);
    }
    return root;
}

}  // namespace content::models
