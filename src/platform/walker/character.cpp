#include "platform/walker/character.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/input_actions.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui.h"
#include "platform/walker/nav_graph.h"
#include "platform/walker/path_follow.h"
#include "platform/walker/walk_world.h"

namespace engine {

namespace {
float approach(float value, float target, float step) {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}
}  // namespace

Vec3 VehicleEntry::door_position() const {
    return object().transform_point(door);
}

void Character::start() {
    // The walker slides round what it meets by itself; its body is there to be seen and met,
    // and must not shove a parked bus it walks into.
    if (auto* body = object().get<RigidBody>()) body->set_pushes_bodies(false);
}

void Character::set_input(WalkSource source, WalkInput in) {
    inputs_[static_cast<std::size_t>(source)] = in;
}

WalkInput Character::input() const {
    WalkInput sum;
    for (const auto& in : inputs_) {
        sum.forward += in.forward;
        sum.turn += in.turn;
    }
    sum.forward = std::clamp(sum.forward, -1.0f, 1.0f);
    sum.turn = std::clamp(sum.turn, -1.0f, 1.0f);
    return sum;
}

void Character::update() {
    if (!keyboard) return;
    const Input& keys = engine().input();
    WalkInput k;
    // A game pad's stick walks as far as it is pushed: half way up is half pace.
    k.forward = std::clamp(
        held_axis(keys, Action::WalkBack, Action::WalkForward) + axis(keys, Analog::StickY), -1.0f,
        1.0f);
    k.turn = std::clamp(
        held_axis(keys, Action::TurnLeft, Action::TurnRight) + axis(keys, Analog::StickX), -1.0f,
        1.0f);
    set_input(WalkSource::Keyboard, k);
}

void Character::fixed_update() {
    const float dt = static_cast<float>(engine().clock().fixed_delta_time);
    WalkInput in = input();
    SceneObject& self = object();
    if (in.turn != 0) {
        Quat turn = Quat::axis_angle({0, 1, 0}, in.turn * turn_speed * dt);
        self.set_rotation(turn * self.rotation());
    }
    float target = in.forward * walk_speed * (in.forward < 0 ? backward_share : 1.0f);
    speed_ = approach(speed_, target, acceleration * dt);
    Vec3 at = self.position();
    Vec3 delta = forward_of(heading_of(self.rotation())) * (speed_ * dt);
    WalkWorld world = WalkWorld::of(scene());
    Vec3 next = world.move(at, delta, shape, self);
    // What stopped the walker takes its speed: no pressing on into a wall at full pace.
    float wanted = length(delta), got = ground_distance(at, next);
    if (wanted > 1e-6f && got < wanted * 0.5f) speed_ *= got / wanted;
    self.set_position(next);
}

void Character::on_disable() {
    speed_ = 0;
}

VehicleEntry* Character::vehicle_in_reach() const {
    VehicleEntry* best = nullptr;
    float best_d = 0;
    Vec3 at = object().position();
    for (auto* e : scene().all<VehicleEntry>()) {
        if (!e->is_active_and_enabled()) continue;
        float d = ground_distance(at, e->door_position());
        if (d <= e->reach && (!best || d < best_d)) {
            best = e;
            best_d = d;
        }
    }
    return best;
}

void Character::get_in() {
    VehicleEntry* entry = target_vehicle.get();
    if (!entry || seated_) return;
    current_vehicle = target_vehicle;
    in_vehicle = true;
    seated_ = true;
    entry->driver_ = Ref<Character>(this);
    inputs_ = {};
    speed_ = 0;
    object().set_parent(&entry->object(), false);
    object().set_local_position(entry->door);
    object().set_local_rotation(Quat::identity());
    object().set_active(false);
    if (entry->on_enter) entry->on_enter(*this);
}

void Character::get_out() {
    if (!seated_) return;
    VehicleEntry* entry = current_vehicle.get();
    seated_ = false;
    in_vehicle = false;
    object().set_parent(nullptr, true);
    if (entry) {
        entry->driver_ = Ref<Character>();
        // Beside the door, facing the way the vehicle faces, feet on the vehicle's ground.
        Vec3 door = entry->door_position();
        object().set_position(door);
        object().set_rotation(Quat::axis_angle(
            {0, 1, 0}, heading_of(entry->object().rotation()) * 180 / std::numbers::pi_v<float>));
    }
    target_vehicle = Ref<VehicleEntry>();
    object().set_active(true);
    if (entry && entry->on_exit) entry->on_exit(*this);
}

void Joystick::update() {
    auto* rect = object().get<UiRect>();
    if (!rect) return;
    const Input& in = engine().input();
    const Screen& screen = engine().screen();
    Rect r = rect->canvas_rect();
    auto takes = [&](Vec2 p) {
        return r.contains(p) && !UiRouter::covered_above(engine(), object(), p);
    };
    // The fingers on the screen, or else the pointer (a mouse). The first that goes down on the
    // pad holds it until it lifts; other fingers meanwhile hold other controls or nothing.
    Vec2 p{};
    if (in.touches().empty()) {
        p = screen.screen_to_canvas(in.pointer_position());
        if (held_ && holder_ != kMouse) held_ = false;  // its finger gone without a lift
        if (!held_ && in.pointer_went_down() && takes(p)) {
            held_ = true;
            holder_ = kMouse;
        }
        if (!in.pointer_held()) held_ = false;
    } else {
        if (held_ && holder_ == kMouse) held_ = false;
        bool seen = false;
        for (const Touch& t : in.touches()) {
            Vec2 at = screen.screen_to_canvas(t.position);
            if (t.went_down) {
                if (held_ && t.id == holder_) held_ = false;  // that finger put down anew
                if (!held_ && takes(at)) {
                    held_ = true;
                    holder_ = t.id;
                }
            }
            if (!held_ || t.id != holder_) continue;
            seen = true;
            p = at;
            if (t.lifted) held_ = false;
        }
        if (!seen) held_ = false;
    }
    value_ = {};
    if (held_) {
        Vec2 c = r.center();
        float radius = std::max(1.0f, std::min(r.w, r.h) / 2);
        Vec2 v{(p.x - c.x) / radius, (c.y - p.y) / radius};  // canvas y grows downwards
        float len = std::hypot(v.x, v.y);
        if (len > 1) v = v * (1.0f / len);
        if (len >= dead_zone) value_ = v;
    }
    if (auto* c = character.get()) c->set_input(WalkSource::Joystick, {value_.y, value_.x});
}

void Joystick::on_disable() {
    held_ = false;
    value_ = {};
    if (auto* c = character.get()) c->set_input(WalkSource::Joystick, {});
}

}  // namespace engine
