#include "missions/CarWash.h"

#include <deque>

#include "missions/BusTrigger.h"
#include "missions/GameManager.h"
#include "missions/bus_arrival.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "shell/fadeinout.h"

namespace {

// The bus's own paint: the material its body is drawn with, the nearest of that name below the
// bus (a towed bus behind it has a paint of its own, further down).
std::shared_ptr<engine::Material> paint_of(engine::SceneObject& bus) {
    std::deque<engine::SceneObject*> queue{&bus};
    while (!queue.empty()) {
        engine::SceneObject* o = queue.front();
        queue.pop_front();
        if (auto* r = o->get<engine::MeshRenderer>(); r && r->material)
            if (r->material->name == CarWash::kPaintName) return r->material;
        for (engine::SceneObject* c : o->children()) queue.push_back(c);
    }
    return nullptr;
}

}  // namespace

void CarWash::start() {
    buscolor = defaultcolor;
}

// The wash's animation repaints the bus by changing buscolor.
void CarWash::update() {
    if (!busmaterial) take_paint_of_bus_in_play();
    if (busmaterial) busmaterial->color = buscolor;
}

// Which bus is driven is chosen when the mission starts, so a level cannot name its paint: the
// wash takes the paint of the bus in play, and that paint's own colour is the one the bus comes
// back to.
void CarWash::take_paint_of_bus_in_play() {
    if (!BusTrigger::bus) return;
    busmaterial = paint_of(BusTrigger::bus->object());
    if (!busmaterial) return;
    defaultcolor = busmaterial->color;
    buscolor = defaultcolor;
}

void CarWash::on_trigger_enter(engine::Collider& other) {
    if (!check || !is_bus_body(other) || !BusTrigger::bus) return;
    Bus = BusTrigger::bus;
    engine::SceneObject& bus = Bus->object();
    if (gamemanager && gamemanager->fadeinout) gamemanager->fadeinout->object_open_BuyBus();
    if (auto* body = bus.get<engine::RigidBody>()) {
        body->set_kinematic(true);
        body->set_use_gravity(false);
    }
    bus.set_parent(thisparent.get());
    move_to(bus, BusP);
    invoke(&CarWash::DisableObjects, 2);
    check = false;
}

void CarWash::DisableObjects() {
    set_active(BusCamera, false);
    if (StartAnimation) StartAnimation->set_enabled(true);
    set_active(Camera, true);
    set_active(Cinematic, true);
    set_all_active(ObjectsDisbale, false);
}

void CarWash::EnableButton() {
    set_active(Button, true);
}

void CarWash::buyButton() {
    auto& prefs = engine().prefs();
    int cash = prefs.get_int("Cash");
    if (cash > kPrice) prefs.set_int("Cash", cash - kPrice);
    set_active(Button, false);
    if (Bus) {
        engine::SceneObject& bus = Bus->object();
        if (auto* body = bus.get<engine::RigidBody>()) {
            body->set_kinematic(false);
            body->set_use_gravity(true);
        }
        bus.set_parent(nullptr);
    }
    set_active(BusCamera, true);
    if (StartAnimation) StartAnimation->set_enabled(false);
    set_active(Camera, false);
    set_active(Cinematic, false);
    set_all_active(enableObjectss, true);
}

void CarWash::finish() {
    if (gamemanager) gamemanager->PreComplete("Level completed successfully");
}
