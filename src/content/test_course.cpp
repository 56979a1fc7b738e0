#include "content/test_course.h"

#include "content/bus_fleet.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/drive_controls.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/walker/character.h"
#include "platform/walker/road_network.h"
#include "platform/walker/third_person_camera.h"

namespace content {

namespace {

using engine::Vec3;

// A gate across the road: writes "gate N passed" when the bus's body drives through it after
// every gate before it, "gate N out of order" when one was missed.
class CourseGate : public engine::Component {
  public:
    int number = 0;
    static int passed;  // gates passed so far in this course

  protected:
    void on_trigger_enter(engine::Collider& c) override {
        if (c.object().name != "BusBody" || done_) return;
        done_ = true;
        if (passed == number - 1) {
            passed = number;
            engine().log().write("gate " + std::to_string(number) + " passed");
        } else {
            engine().log().write("gate " + std::to_string(number) + " out of order");
        }
    }

  private:
    bool done_ = false;
};
int CourseGate::passed = 0;

engine::SceneObject& block(engine::Scene& s, const std::string& name, Vec3 centre, Vec3 size) {
    auto& o = s.create(name);
    o.set_position(centre);
    o.add<engine::BoxCollider>().set_size(size);
    return o;
}

void gate(engine::Scene& s, int number, Vec3 at, Vec3 size) {
    auto& o = s.create("Gate" + std::to_string(number));
    o.set_position(at);
    auto& box = o.add<engine::BoxCollider>();
    box.set_size(size);
    box.set_trigger(true);
    o.add<CourseGate>().number = number;
}

// Three straight roads joined by two turns, with buildings in every corner so no straight line
// joins the start to the finish:
//
//   z 160   |   | Finish (60, 0, 160)
//        B  |   |  D
//   z 80 ---+   |        road 2 along z = 80
//      A    |      D     road 1 along x = 0, road 3 along x = 60
//   z 0  Bus|
void two_turns(engine::Scene& s) {
    CourseGate::passed = 0;
    block(s, "Ground", {30, -0.5f, 80}, {400, 1, 400});
    block(s, "Building A", {30, 6, 30}, {44, 12, 90});    // inside the first turn
    block(s, "Building B", {30, 6, 145}, {44, 12, 110});  // inside the second turn
    block(s, "Building C", {-30, 6, 80}, {48, 12, 240});  // west of road 1
    block(s, "Building D", {90, 6, 60}, {48, 12, 30});    // east of road 3's start

    auto& roads = s.create("Roads").add<engine::RoadNetwork>().roads;
    int a = roads.add_node({0, 0, -20});
    int b = roads.add_node({0, 0, 80});
    int c = roads.add_node({60, 0, 80});
    int d = roads.add_node({60, 0, 190});
    roads.connect(a, b);
    roads.connect(b, c);
    roads.connect(c, d);

    gate(s, 1, {0, 2, 40}, {10, 4, 2});
    gate(s, 2, {30, 2, 80}, {2, 4, 10});
    gate(s, 3, {60, 2, 120}, {10, 4, 2});
    s.create("Finish").set_position({60, 0, 160});
    s.create("Start").set_position({0, 0, 0});
    s.create("Kerb").set_position({4, 0, 10});  // beside the bus's door, on foot

    // The bus, with the player in it; keys drive it while the player sits in it.
    auto& bus = build_bus(s, 0, "Bus");
    bus.set_position({0, 1.5f, 0});
    bus.set_active(true);
    auto* vehicle = bus.get<engine::Vehicle>();
    auto& entry = bus.add<engine::VehicleEntry>();
    entry.door = {1.8f, -1.5f, 3.0f};
    s.create("BusDoor", &bus).set_local_position(entry.door);  // where to walk to get in

    auto& cam_obj = s.create("MainCamera");
    cam_obj.tag = "MainCamera";
    auto& camera = cam_obj.add<engine::Camera>();
    camera.orthographic = false;
    camera.main = true;
    auto& chase = cam_obj.add<engine::VehicleCamera>();
    chase.set_target(&bus);

    auto& controls_obj = s.create("Vehicle_things");
    auto& controls = controls_obj.add<engine::DriveControls>();
    controls.vehicle = engine::Ref<engine::Vehicle>(vehicle);
    controls.camera = engine::Ref<engine::VehicleCamera>(&chase);

    auto& walker_obj = s.create("Driver");
    walker_obj.tag = "Character";
    walker_obj.set_position({4, 0, -6});
    auto& walker = walker_obj.add<engine::Character>();
    auto& capsule = walker_obj.add<engine::CapsuleCollider>();
    capsule.set_radius(walker.shape.radius);
    capsule.set_height(walker.shape.height);
    capsule.set_center({0, walker.shape.height / 2, 0});
    walker_obj.add<engine::RigidBody>().set_kinematic(true);

    auto& tps_obj = s.create("TPSCamera");
    auto& tps_camera = tps_obj.add<engine::Camera>();
    tps_camera.orthographic = false;
    tps_obj.add<engine::ThirdPersonCamera>().target = engine::Ref<engine::SceneObject>(&walker_obj);

    // Getting in switches to the bus's controls and chase view; getting out, back to walking.
    engine::Ref<engine::SceneObject> controls_ref(&controls_obj), chase_ref(&cam_obj),
        tps_ref(&tps_obj);
    auto driving = [controls_ref, chase_ref, tps_ref](bool on) {
        if (controls_ref) controls_ref->set_active(on);
        if (chase_ref) chase_ref->set_active(on);
        if (tps_ref) tps_ref->set_active(!on);
    };
    entry.on_enter = [driving](engine::Character&) { driving(true); };
    entry.on_exit = [driving](engine::Character&) { driving(false); };

    // The level's in/out button: out of the bus, or into the bus whose door is in reach.
    auto& canvas = s.create("Canvas");
    canvas.add<engine::Canvas>();
    auto& button_obj = s.create("inoutBtn", &canvas);
    auto& rect = button_obj.add<engine::UiRect>();
    rect.anchor = {1, 1};
    rect.pivot = {1, 1};
    rect.offset = {-40, -260};
    rect.size = {120, 120};
    engine::Ref<engine::Character> player(&walker);
    button_obj.add<engine::Button>().bind("inout", [player]() {
        if (!player) return;
        if (player->seated()) {
            player->get_out();
        } else if (auto* near = player->vehicle_in_reach()) {
            player->current_vehicle = engine::Ref<engine::VehicleEntry>(near);
            player->target_vehicle = engine::Ref<engine::VehicleEntry>(near);
            player->in_vehicle = true;
            player->get_in();
        }
    });

    // As the game does on a drive: the player is put into the bus.
    walker.current_vehicle = engine::Ref<engine::VehicleEntry>(&entry);
    walker.target_vehicle = engine::Ref<engine::VehicleEntry>(&entry);
    walker.in_vehicle = true;
    walker.get_in();
}

}  // namespace

std::optional<engine::SceneBuilder> test_course(const std::string& name) {
    if (name == "two-turns") return engine::SceneBuilder(two_turns);
    return std::nullopt;
}

std::vector<std::string> test_course_names() {
    return {"two-turns"};
}

}  // namespace content
