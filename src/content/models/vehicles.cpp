#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/bus_fleet.h"
#include "content/models/models.h"
#include "content/models/motion.h"
#include "content/models/parts.h"
#include "platform/core/scene_object.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"

namespace content::models {

namespace {

using engine::Material;
using engine::Model;
using engine::Vec3;

// How each garage bus is shaped (its paint is the fleet's livery).
struct BusLook {
    bool bonnet;        // a short nose in front of the windscreen (the school bus)
    bool two_decks;     // a second row of windows
    bool sloped_front;  // a coach's raked windscreen
};

constexpr std::array<BusLook, kFleetSize> kLooks = {{
    {true, false, false},   // CITY HOPPER: a school bus's bonnet
    {false, false, false},  // METRO LINER
    {false, false, true},   // HIGHLAND COACH: a coach's raked windscreen
    {false, true, false},   // DOUBLE DECKER
}};

// Four wheels, the front two under steering pivots. `y` is the wheels' centre height, `half_track`
// the wheels' x and `half_base` their z. Returns the turner to fill once built.
void add_wheels(Model& m, engine::Scene& s, float radius, float width, float y, float half_track,
                float half_base) {
    auto tyre = paint(s, "tyre", 0x262626);
    auto hub = paint(s, "hub", 0xc9ccd1);
    const std::array<const char*, 4> names = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
        const std::string n = names[static_cast<std::size_t>(i)];
        const bool front = i < 2;
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        Vec3 at{side * half_track, y, front ? half_base : -half_base};
        std::string under;
        if (front) {
            m.pivot("Steer" + n, at);
            under = "Steer" + n;
            at = {};
        }
        m.pivot("Wheel" + n, at, {}, under);
        m.add(part("Tyre" + n, engine::Mesh::cylinder(radius, width, 10), tyre, {}, {0, 0, 90},
                   "Wheel" + n));
        // A hub cross shows the wheel turning.
        m.box("Hub" + n, {width + 0.04f, radius * 1.1f, radius * 0.28f}, hub, {}, {}, "Wheel" + n);
        m.box("HubB" + n, {width + 0.04f, radius * 0.28f, radius * 1.1f}, hub, {}, {}, "Wheel" + n);
    }
}

WheelTurner& turn_wheels(engine::SceneObject& root, float radius, float wheelbase) {
    auto& turner = root.add<WheelTurner>();
    turner.wheelbase = wheelbase;
    for (const char* n : {"FL", "FR", "RL", "RR"}) {
        WheelTurner::Wheel w;
        w.radius = radius;
        for (auto* c : root.children()) {
            if (c->name == std::string("Steer") + n) {
                w.steer = engine::Ref<engine::SceneObject>(c);
                for (auto* g : c->children())
                    if (g->name == std::string("Wheel") + n)
                        w.spin = engine::Ref<engine::SceneObject>(g);
            } else if (c->name == std::string("Wheel") + n) {
                w.spin = engine::Ref<engine::SceneObject>(c);
            }
        }
        turner.wheels.push_back(w);
    }
    return turner;
}

engine::SceneObject* child_named(engine::SceneObject& root, const std::string& name) {
    for (auto* c : root.children()) {
        if (c->name == name) return c;
        if (auto* g = child_named(*c, name)) return g;
    }
    return nullptr;
}

// Two headlight spots, on only at night, and the lamp glass that glows with them.
void add_headlights(engine::Scene& s, engine::SceneObject& root, std::shared_ptr<Material> glass,
                    Vec3 left, Vec3 right, float range) {
    auto& lamp = root.add<NightLamp>();
    lamp.glass = std::move(glass);
    lamp.glow = {1, 0.95f, 0.8f, 1};
    lamp.day_glow = {0.25f, 0.25f, 0.22f, 1};
    for (Vec3 at : {left, right}) {
        auto& o = s.create("Headlight", &root);
        o.set_local_position(at);
        o.set_local_rotation(engine::Quat::euler(8, 0, 0));  // dipped a little towards the road
        auto& light = o.add<engine::Light>();
        light.kind = engine::LightKind::Spot;
        light.range = range;
        light.spot_angle = 60;
        light.intensity = 1.6f;
        light.color = {1, 0.95f, 0.82f, 1};
        light.set_enabled(false);
        lamp.lights.emplace_back(&light);
    }
}

}  // namespace

engine::SceneObject& bus(engine::Scene& s, engine::SceneObject* parent, int index) {
    const int k = std::clamp(index, 0, kFleetSize - 1);
    const BusLook& look = kLooks[static_cast<std::size_t>(k)];
    const engine::VehicleTuning& t = bus_fleet()[static_cast<std::size_t>(k)].tuning;
    const BusLivery& livery = bus_fleet()[static_cast<std::size_t>(k)].livery;
    const Vec3 size = t.body_size;
    const float w = size.x, h = size.y, l = size.z;
    const float bottom = -h / 2;

    // The paint is the bus's own: repainting one bus leaves the others as they are.
    auto body = Material::make("busmaterial", engine::Color::rgb(livery.body));
    auto trim = paint(s, "bus trim " + std::to_string(k), livery.trim);
    auto roof = paint(s, "bus roof " + std::to_string(k), livery.roof);
    auto glass = paint(s, "bus glass", 0x2a3b4c);
    auto black = paint(s, "bus bumper", 0x2b2b2b);
    auto lamp_glass = Material::make("bus headlamp", engine::Color::rgb(0xfff4d0));
    // The signal lamps are the bus's own (BusLamps lights them as it drives).
    auto tail = Material::make("bus tail light", engine::Color::rgb(0xc81e1e));
    tail->set_color("_EmissionColor", {0.35f, 0.02f, 0.02f, 1});
    auto reversing = Material::make("bus reversing light", engine::Color::rgb(0xe8e8e0));
    auto left_indicator = Material::make("bus indicator left", engine::Color::rgb(0xd98a1c));
    auto right_indicator = Material::make("bus indicator right", engine::Color::rgb(0xd98a1c));
    auto door_glass = paint(s, "door glass", 0x3a5468);

    Model m;
    // The body stands a little in from the box's ends so bumpers and a bonnet fit inside the
    // collision box.
    const float nose = look.bonnet ? 1.3f : 0.0f;
    const float body_len = l - 0.3f - nose;
    const float body_z = -0.15f - nose / 2 + 0.15f;
    const float skirt = 0.55f;  // from the box's bottom up to where the paint begins
    const float body_h = h - skirt;
    m.box("Body", {w, body_h, body_len}, body, {0, bottom + skirt + body_h / 2, body_z});
    m.box("Roof", {w - 0.2f, 0.12f, body_len - 0.3f}, roof, {0, h / 2 + 0.06f, body_z});
    m.box("Skirt", {w - 0.3f, skirt, body_len - 1.2f}, black,
          {0, bottom + skirt / 2 + 0.15f, body_z});

    // Window bands along both sides: dark glass standing a hair proud of the paint.
    // Pillars in the paint between the panes frame each window.
    auto band = [&](const std::string& name, float y0, float y1) {
        const float band_len = body_len - 1.4f;
        const float band_z = body_z - 0.3f;
        m.box(name, {w + 0.04f, y1 - y0, band_len}, glass, {0, (y0 + y1) / 2, band_z});
        const int panes = std::max(2, static_cast<int>(band_len / 1.35f));
        for (int i = 1; i < panes; ++i) {
            const float z = band_z - band_len / 2 +
                            band_len * static_cast<float>(i) / static_cast<float>(panes);
            m.box(name + "Pillar" + std::to_string(i), {w + 0.07f, y1 - y0, 0.12f}, body,
                  {0, (y0 + y1) / 2, z});
        }
    };
    if (look.two_decks) {
        band("WindowsLower", bottom + skirt + 0.9f, bottom + skirt + 1.8f);
        band("WindowsUpper", bottom + skirt + 2.3f, h / 2 - 0.35f);
        m.box("DeckStripe", {w + 0.05f, 0.18f, body_len + 0.02f}, trim,
              {0, bottom + skirt + 2.05f, body_z});
    } else {
        band("Windows", bottom + skirt + 0.95f, h / 2 - 0.35f);
        m.box("Stripe", {w + 0.05f, 0.16f, body_len + 0.02f}, trim,
              {0, bottom + skirt + 0.75f, body_z});
    }

    // The front: a windscreen, bumpers, lamps; the school bus has its bonnet.
    const float front = body_z + body_len / 2;
    const float back = body_z - body_len / 2;
    const float screen_low = bottom + skirt + 0.95f;
    const float screen_high = look.two_decks ? bottom + skirt + 1.8f : h / 2 - 0.3f;
    if (look.sloped_front) {
        m.box("Windscreen", {w - 0.25f, screen_high - screen_low, 0.12f}, glass,
              {0, (screen_low + screen_high) / 2, front - 0.18f}, {-14, 0, 0});
    } else {
        m.box("Windscreen", {w - 0.25f, screen_high - screen_low, 0.06f}, glass,
              {0, (screen_low + screen_high) / 2, front + 0.02f});
    }
    if (look.two_decks)
        m.box("WindscreenUpper", {w - 0.25f, h / 2 - 0.35f - (bottom + skirt + 2.3f), 0.06f}, glass,
              {0, (bottom + skirt + 2.3f + h / 2 - 0.35f) / 2, front + 0.02f});
    if (look.bonnet) {
        const float bonnet_h = 1.05f;
        m.box("Bonnet", {w - 0.35f, bonnet_h, nose}, body,
              {0, bottom + skirt + bonnet_h / 2 - 0.1f, front + nose / 2});
        m.box("Grille", {1.1f, 0.55f, 0.05f}, black,
              {0, bottom + skirt + 0.35f, front + nose + 0.02f});
    }
    const float face = front + nose;
    m.box("BumperFront", {w - 0.1f, 0.32f, 0.22f}, black, {0, bottom + 0.5f, face + 0.05f});
    m.box("BumperRear", {w - 0.1f, 0.32f, 0.22f}, black, {0, bottom + 0.5f, back - 0.05f});
    m.box("HeadlampL", {0.38f, 0.22f, 0.06f}, lamp_glass,
          {-w / 2 + 0.38f, bottom + 0.9f, face + 0.03f});
    m.box("HeadlampR", {0.38f, 0.22f, 0.06f}, lamp_glass,
          {w / 2 - 0.38f, bottom + 0.9f, face + 0.03f});
    m.box("TailL", {0.3f, 0.42f, 0.05f}, tail, {-w / 2 + 0.3f, bottom + 1.1f, back - 0.03f});
    m.box("TailR", {0.3f, 0.42f, 0.05f}, tail, {w / 2 - 0.3f, bottom + 1.1f, back - 0.03f});
    m.box("ReversingL", {0.22f, 0.16f, 0.05f}, reversing,
          {-w / 2 + 0.75f, bottom + 1.0f, back - 0.03f});
    m.box("ReversingR", {0.22f, 0.16f, 0.05f}, reversing,
          {w / 2 - 0.75f, bottom + 1.0f, back - 0.03f});
    // Indicators at the four corners, seen from behind and from ahead.
    for (float z : {back - 0.03f, face + 0.03f}) {
        const bool rear = z < 0;
        m.box(rear ? "IndicatorRearL" : "IndicatorFrontL", {0.24f, 0.16f, 0.05f}, left_indicator,
              {-w / 2 + 0.2f, bottom + (rear ? 1.45f : 1.18f), z});
        m.box(rear ? "IndicatorRearR" : "IndicatorFrontR", {0.24f, 0.16f, 0.05f}, right_indicator,
              {w / 2 - 0.2f, bottom + (rear ? 1.45f : 1.18f), z});
    }
    m.box("RearWindow", {w - 0.5f, 0.8f, 0.05f}, glass, {0, h / 2 - 0.8f, back - 0.02f});
    m.box("DestinationSign", {w - 0.8f, 0.28f, 0.05f}, paint(s, "bus sign", 0x1b1b1b),
          {0, screen_high + 0.17f, front + 0.03f});

    // The door on the right (+x) side behind the front wheels' axle: two leaves on hinges at its
    // edges that fold outwards.
    const float door_w = 1.2f, door_h = std::min(2.2f, h - skirt - 0.2f);
    // Ahead of the front wheels where the front overhangs them; behind them on the school bus,
    // whose bonnet stands there.
    const float door_z = look.bonnet ? t.wheelbase / 2 - t.wheel_radius - 0.25f - door_w / 2
                                     : front - 0.3f - door_w / 2;
    const float door_y = bottom + skirt + door_h / 2 - 0.25f;
    m.box("DoorFrame", {0.04f, door_h + 0.1f, door_w + 0.12f}, black,
          {w / 2 + 0.01f, door_y, door_z});
    m.pivot("DoorHingeFront", {w / 2 + 0.05f, door_y, door_z + door_w / 2});
    m.box("DoorLeafFront", {0.06f, door_h, door_w / 2 - 0.02f}, door_glass, {0, 0, -door_w / 4}, {},
          "DoorHingeFront");
    m.pivot("DoorHingeBack", {w / 2 + 0.05f, door_y, door_z - door_w / 2});
    m.box("DoorLeafBack", {0.06f, door_h, door_w / 2 - 0.02f}, door_glass, {0, 0, door_w / 4}, {},
          "DoorHingeBack");

    // The driver's cab, seen only from the driver's seat (CabView): a dashboard under the
    // windscreen with its gauges, the wheel on its column, the pillars either side of the glass.
    // The driver sits on the left, across from the door.
    const Vec3 eye{-w / 2 + 0.62f, screen_low + 0.7f, front - 1.2f};
    auto dash = paint(s, "cab dashboard", 0x2e3238);
    auto dash_top = paint(s, "cab dashboard top", 0x1f2226);
    auto gauge = paint(s, "cab gauge", 0xd9dee4);
    auto needle = paint(s, "cab needle", 0xe0452b);
    auto grip = paint(s, "cab wheel", 0x17191c);
    m.pivot("Cab", {});
    const float dash_depth = 0.62f;
    const float dash_z = front - dash_depth / 2 - 0.04f;
    m.box("Dashboard", {w - 0.3f, 0.5f, dash_depth}, dash, {0, screen_low - 0.27f, dash_z}, {},
          "Cab");
    m.box("DashboardTop", {w - 0.32f, 0.04f, dash_depth - 0.05f}, dash_top,
          {0, screen_low - 0.01f, dash_z}, {}, "Cab");
    // The driver's binnacle: two round dials facing the seat, a red needle in each.
    const float binnacle_z = front - 0.42f;
    m.box("Binnacle", {0.62f, 0.2f, 0.18f}, dash_top, {eye.x, screen_low + 0.08f, binnacle_z},
          {20, 0, 0}, "Cab");
    for (float dx : {-0.15f, 0.15f}) {
        const std::string side = dx < 0 ? "L" : "R";
        m.cylinder("Dial" + side, 0.075f, 0.02f, gauge,
                   {eye.x + dx, screen_low + 0.1f, binnacle_z - 0.1f}, {-70, 0, 0}, "Cab");
        m.box("Needle" + side, {0.012f, 0.06f, 0.012f}, needle,
              {eye.x + dx + 0.01f, screen_low + 0.11f, binnacle_z - 0.115f}, {20, 0, 30}, "Cab");
    }
    // The wheel: a ring of short bars round a hub on two spokes, tilted towards the driver like a
    // bus's, on a column out of the dashboard.
    const Vec3 hub{eye.x, eye.y - 0.47f, eye.z + 0.58f};
    m.pivot("CabWheel", hub, {55, 0, 0}, "Cab");
    constexpr int kRimBars = 12;
    const float rim = 0.21f;
    for (int i = 0; i < kRimBars; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kRimBars;
        m.box("Rim" + std::to_string(i), {2 * rim * 0.27f, 0.03f, 0.03f}, grip,
              {rim * std::cos(a), rim * std::sin(a), 0}, {0, 0, a * 57.29578f + 90}, "CabWheel");
    }
    m.box("Spokes", {2 * rim, 0.04f, 0.03f}, grip, {0, 0, 0}, {}, "CabWheel");
    m.box("SpokeDown", {0.04f, rim, 0.03f}, grip, {0, -rim / 2, 0}, {}, "CabWheel");
    m.cylinder("WheelHub", 0.06f, 0.05f, dash_top, {0, 0, 0.01f}, {90, 0, 0}, "CabWheel");
    m.box("Column", {0.07f, 0.07f, 0.5f}, dash_top, {eye.x, hub.y - 0.1f, hub.z + 0.25f},
          {35, 0, 0}, "Cab");
    for (float x : {-w / 2 + 0.08f, w / 2 - 0.08f})
        m.box(x < 0 ? "PillarL" : "PillarR", {0.09f, screen_high - screen_low + 0.1f, 0.12f}, dash,
              {x, (screen_low + screen_high) / 2, front - 0.08f}, {}, "Cab");
    m.box("WindscreenHeader", {w - 0.1f, 0.12f, 0.14f}, dash,
          {0, screen_high + 0.06f, front - 0.08f}, {}, "Cab");

    const float r = t.wheel_radius;
    const float wheel_y = bottom - t.ground_clearance + r;
    add_wheels(m, s, r, 0.38f, wheel_y, t.track / 2 + 0.05f, t.wheelbase / 2);
    // Wheel arches: dark boxes the wheels sit in.
    for (float z : {t.wheelbase / 2, -t.wheelbase / 2})
        m.box(z > 0 ? "ArchFront" : "ArchRear", {w + 0.02f, 0.5f, 2 * r + 0.35f}, black,
              {0, bottom + skirt + 0.05f, z});

    add_contact_shadow(m, s, w + 0.5f, l + 0.3f, {0, bottom - t.ground_clearance + 0.04f, 0});

    engine::SceneObject& root = m.build(s, "BusLook", parent);
    turn_wheels(root, r, t.wheelbase);
    auto& cab_view = root.add<CabView>();
    cab_view.eye = eye;
    if (auto* cab_parts = child_named(root, "Cab")) {
        cab_view.interior = engine::Ref<engine::SceneObject>(cab_parts);
        cab_parts->set_active(false);
    }
    if (auto* w_pivot = child_named(root, "CabWheel"))
        cab_view.wheel = engine::Ref<engine::SceneObject>(w_pivot);
    // From the seat the driver sees out over the bonnet; the rest of the shell would stand in the
    // way (a box seen from inside hides everything).
    std::vector<engine::SceneObject*> open{&root};
    while (!open.empty()) {
        engine::SceneObject* o = open.back();
        open.pop_back();
        if (o->name == "Cab" || o->name == "Bonnet" || o->name == "Grille") continue;
        if (auto* mr = o->get<engine::MeshRenderer>()) cab_view.shell.emplace_back(mr);
        for (auto* c : o->children()) open.push_back(c);
    }
    auto& lamps = root.add<BusLamps>();
    lamps.tail = tail;
    lamps.reversing = reversing;
    lamps.left_indicator = left_indicator;
    lamps.right_indicator = right_indicator;
    auto& doors = root.add<DoorSwing>();
    if (auto* hinge = child_named(root, "DoorHingeFront"))
        doors.leaves.push_back({engine::Ref<engine::SceneObject>(hinge), -100});
    if (auto* hinge = child_named(root, "DoorHingeBack"))
        doors.leaves.push_back({engine::Ref<engine::SceneObject>(hinge), 100});
    add_headlights(s, root, lamp_glass, {-w / 2 + 0.4f, bottom + 0.9f, face + 0.1f},
                   {w / 2 - 0.4f, bottom + 0.9f, face + 0.1f}, 30);
    return root;
}

engine::SceneObject& traffic_car(engine::Scene& s, engine::SceneObject* parent, int variant) {
    static constexpr std::array<unsigned, 6> kPaints = {0x3b7dd8, 0xe2e2e2, 0xd9534f,
                                                        0x4caf7a, 0x2d2d35, 0xf0a030};
    const unsigned hex = kPaints[static_cast<std::size_t>(std::abs(variant) % 6)];
    auto body = paint(s, "car paint " + std::to_string(hex), hex);
    auto glass = paint(s, "car glass", 0x34495e);
    auto black = paint(s, "car trim", 0x2b2b2b);
    auto lamp_glass = paint(s, "car headlamp", 0xfff4d0);
    auto tail = paint(s, "tail light", 0xc81e1e);
    const float w = 1.8f, l = 4.2f, r = 0.33f;

    Model m;
    m.box("Body", {w, 0.65f, l}, body, {0, 0.62f, 0});
    m.box("Cabin", {w - 0.2f, 0.55f, 2.2f}, glass, {0, 1.22f, -0.25f});
    m.box("CabinRoof", {w - 0.24f, 0.08f, 2.0f}, body, {0, 1.53f, -0.3f});
    m.box("BumperFront", {w, 0.18f, 0.15f}, black, {0, 0.38f, l / 2 + 0.02f});
    m.box("BumperRear", {w, 0.18f, 0.15f}, black, {0, 0.38f, -l / 2 - 0.02f});
    m.box("HeadlampL", {0.3f, 0.14f, 0.05f}, lamp_glass, {-w / 2 + 0.3f, 0.72f, l / 2 + 0.01f});
    m.box("HeadlampR", {0.3f, 0.14f, 0.05f}, lamp_glass, {w / 2 - 0.3f, 0.72f, l / 2 + 0.01f});
    m.box("TailL", {0.3f, 0.14f, 0.05f}, tail, {-w / 2 + 0.3f, 0.72f, -l / 2 - 0.01f});
    m.box("TailR", {0.3f, 0.14f, 0.05f}, tail, {w / 2 - 0.3f, 0.72f, -l / 2 - 0.01f});
    add_wheels(m, s, r, 0.24f, r, w / 2 - 0.05f, 1.35f);
    add_contact_shadow(m, s, w + 0.4f, l + 0.3f, {0, 0.04f, 0});
    engine::SceneObject& root = m.build(s, "TrafficCar", parent);
    turn_wheels(root, r, 2.7f);
    // The lamps glow at night; cars light no road themselves, the lamps nearest the camera are
    // the street's and the bus's.
    auto& lamps = root.add<NightLamp>();
    lamps.glass = lamp_glass;
    lamps.glow = {1, 0.95f, 0.8f, 1};
    return root;
}

}  // namespace content::models
