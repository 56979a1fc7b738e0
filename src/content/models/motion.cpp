/*
 * Per-frame movement for models: spinning parts, rolling and steering wheels, swinging doors and
 * limbs, and lamps that follow the time of day or the driving. The components don't call one
 * another; each reads the scene, the vehicle or an animator, then writes local rotations, material
 * colours or enabled flags on the parts it was handed. Vehicles are found by walking up the
 * parents from the component's own object, so a look has to hang under its vehicle to follow it.
 * Movement is measured as the difference from the previous frame, so the first frame only records
 * a starting point.
 */
#include "content/models/motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/animator.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_dynamics.h"

namespace content::models {

namespace {

using engine::Quat;
using engine::Vec3;

constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

float frame_seconds(const engine::Component& c) {
    return static_cast<float>(c.engine().clock().delta_time);
}

// Where an object is drawn: a vehicle between its physics steps, like the window draws it.
Vec3 drawn_position(const engine::SceneObject& o) {
    // Under a vehicle this gives the vehicle's position, without the object's own offset from it.
    // WheelTurner uses only the change between frames.
    for (const engine::SceneObject* p = &o; p; p = p->parent())
        if (const auto* v = p->get<engine::Vehicle>()) return v->render_position();
    return o.position();
}

}  // namespace

// Judges by the brightest colour channel, so a strongly tinted sun still counts as day. A sun of
// brightest channel 0.5 at intensity 0.6 gives 0.30, below 0.35, hence night. Ambient light
// decides only when there is no sun.
bool is_night(engine::Scene& scene) {
    const engine::RenderWorld& world = engine::render_world(scene);
    auto brightest = [](engine::Color c) { return std::max({c.r, c.g, c.b}); };
    if (const engine::Light* sun = world.sun())
        return brightest(sun->color) * sun->intensity < 0.35f;
    return brightest(world.ambient) < 0.3f;
}

void Spinner::update() {
    angle_ = std::fmod(angle_ + degrees_per_second * frame_seconds(*this), 360.0f);
    object().set_local_rotation(Quat::axis_angle(axis, angle_));
}

engine::Vehicle* WheelTurner::vehicle() const {
    for (engine::SceneObject* p = &object(); p; p = p->parent())
        if (auto* v = p->get<engine::Vehicle>()) return v;
    return nullptr;
}

void WheelTurner::late_update() {
    const float dt = frame_seconds(*this);
    Vec3 at = drawn_position(object());
    Vec3 forward = object().rotation() * Vec3{0, 0, 1};
    float moved = 0;
    float turned = 0;  // degrees of heading change this frame, right positive
    if (have_last_) {
        // Distance along the model's facing, so sideways sliding doesn't roll the wheels and
        // backing up gives a negative value.
        moved = dot(at - last_position_, forward);
        // For two level unit vectors, the cross product's y is the sine of the angle between them.
        // The clamp keeps rounding errors from making asin return NaN.
        Vec3 c = cross(last_forward_, forward);
        turned = std::asin(std::clamp(c.y, -1.0f, 1.0f)) * kDegreesPerRadian;
    }
    last_position_ = at;
    last_forward_ = forward;
    have_last_ = true;
    // A jump (a reset, a teleport to the level's start) is no rolling.
    if (std::abs(moved) > 5) moved = 0;
    // Arc length over a 1 m radius: 0.1 m adds about 5.7 degrees here, and a wheel of radius 0.5
    // is then turned twice as far below.
    roll_ = std::fmod(roll_ + moved * kDegreesPerRadian, 360.0f);

    engine::Vehicle* v = vehicle();
    if (v && v->dynamics()) {
        steer_ = v->dynamics()->steering_degrees();
    } else if (dt > 0 && std::abs(moved) > 1e-3f) {
        // Bicycle model: the heading turns by distance x tan(steer) / wheelbase.
        float wanted =
            std::atan(turned / kDegreesPerRadian * wheelbase / moved) * kDegreesPerRadian;
        // With a wheelbase of 3, turning 1 degree over 0.1 m gives atan(0.01745 * 3 / 0.1), about
        // 27.6 degrees, inside the default lock of 34.
        wanted = std::clamp(wanted, -full_lock, full_lock);
        steer_ += (wanted - steer_) * std::min(1.0f, dt * 8);
    } else {
        // Too little movement to work out an angle, which includes a discarded jump, so the wheels
        // ease back to straight.
        steer_ -= steer_ * std::min(1.0f, dt * 2);
    }
    for (const Wheel& w : wheels) {
        if (w.spin)
            w.spin->set_local_rotation(Quat::euler(roll_ / std::max(w.radius, 0.05f), 0, 0));
        if (w.steer) w.steer->set_local_rotation(Quat::euler(0, steer_, 0));
    }
}

// The nearest animator at or above this object wins; only if there is none is everything under the
// topmost parent searched. A find is kept in `animator`, and a failed search is repeated at most
// every half second.
engine::Animator* DoorSwing::find_animator() {
    if (animator) return animator.get();
    search_wait_ -= frame_seconds(*this);
    if (search_wait_ > 0) return nullptr;
    search_wait_ = 0.5f;  // the bus may get its animator after the look is built
    engine::SceneObject* top = &object();
    for (engine::SceneObject* p = &object(); p; p = p->parent()) {
        if (auto* a = p->get<engine::Animator>()) {
            animator = engine::Ref<engine::Animator>(a);
            return a;
        }
        top = p;
    }
    if (auto* a = top->get_in_children<engine::Animator>()) {
        animator = engine::Ref<engine::Animator>(a);
        return a;
    }
    return nullptr;
}

void DoorSwing::update() {
    engine::Animator* a = find_animator();
    // With no animator the door counts as closed.
    const bool open = a && a->get_bool("opendor");
    const float rate = frame_seconds(*this) / std::max(seconds_to_open, 0.01f);
    open_ = std::clamp(open_ + (open ? rate : -rate), 0.0f, 1.0f);
    // Eased: quick at first, settling softly against the stop.
    const float eased = 1 - (1 - open_) * (1 - open_);
    for (const Leaf& leaf : leaves)
        if (leaf.hinge)
            leaf.hinge->set_local_rotation(Quat::euler(0, leaf.open_degrees * eased, 0));
}

void NightLamp::update() {
    const int night = is_night(scene()) ? 1 : 0;
    // Lights and glass are written only when day and night change over. The initial -1 matches
    // neither, so the first update always applies the right state.
    if (night == state_) return;
    state_ = night;
    for (auto& light : lights)
        if (light) light->set_enabled(night == 1);
    if (glass) glass->set_color("_EmissionColor", night ? glow : day_glow);
}

void WalkCycle::late_update() {
    const float dt = frame_seconds(*this);
    Vec3 at = object().position();
    // Height is left out, so rising or dropping on the spot doesn't swing the legs.
    float moved = have_last_ ? length(Vec3{at.x - last_.x, 0, at.z - last_.z}) : 0;
    last_ = at;
    have_last_ = true;
    if (moved > 2) moved = 0;  // placed, not walked
    const float walking = dt > 0 && moved / dt > 0.2f ? 1.0f : 0.0f;
    // Fades the size of the swing in and out, so the legs settle to straight instead of stopping
    // mid-stride.
    swing_ += (walking - swing_) * std::min(1.0f, dt * 6);
    // One `stride` of movement advances the phase by pi, half a full swing.
    phase_ = std::fmod(phase_ + moved / std::max(stride, 0.05f) * std::numbers::pi_v<float>,
                       2 * std::numbers::pi_v<float>);
    const float legs = std::sin(phase_) * 30 * swing_;
    if (left_leg) left_leg->set_local_rotation(Quat::euler(legs, 0, 0));
    if (right_leg) right_leg->set_local_rotation(Quat::euler(-legs, 0, 0));
    // Arms swing against the leg on their own side, up to 24 degrees to the legs' 30.
    if (left_arm) left_arm->set_local_rotation(Quat::euler(-legs * 0.8f, 0, 0));
    if (right_arm) right_arm->set_local_rotation(Quat::euler(legs * 0.8f, 0, 0));
}

}  // namespace content::models

namespace content::models {

engine::Vehicle* BusLamps::vehicle() const {
    for (engine::SceneObject* p = &object(); p; p = p->parent())
        if (auto* v = p->get<engine::Vehicle>()) return v;
    return nullptr;
}

void BusLamps::late_update() {
    const engine::Vehicle* v = vehicle();
    const bool reverse = v && v->gear() == engine::Gear::Reverse;
    const engine::DriveInput in = v ? v->applied_input() : engine::DriveInput{};
    // The brake pedal drives the bus backwards once in reverse; then the accelerator brakes.
    braking_ = v && !v->frozen() && (reverse ? in.throttle > 0.05f : in.brake > 0.05f);
    // Backing up: in reverse and rolling back, or with the pedal that drives it back held.
    reversing_ = reverse && !v->frozen() && (v->forward_speed_kmh() < -0.3f || in.brake > 0.05f);
    if (indicator == 0) {
        // Resetting the timer makes the next signal start with its lit half. At 0.4 s per half,
        // 0.5 s is dark and 0.9 s is lit again.
        blink_ = 0;
        lit_ = false;
    } else {
        blink_ += frame_seconds(*this);
        lit_ = std::fmod(blink_, 2 * kBlinkSeconds) < kBlinkSeconds;
    }
    const engine::Color off{0, 0, 0, 1};
    if (tail)
        tail->set_color("_EmissionColor", braking_ ? engine::Color{1.0f, 0.08f, 0.05f, 1}
                                                   : engine::Color{0.35f, 0.02f, 0.02f, 1});
    if (reversing)
        reversing->set_color("_EmissionColor",
                             reversing_ ? engine::Color{0.95f, 0.95f, 0.9f, 1} : off);
    const engine::Color amber{1.0f, 0.55f, 0.05f, 1};
    if (left_indicator)
        left_indicator->set_color("_EmissionColor", lit_ && indicator < 0 ? amber : off);
    if (right_indicator)
        right_indicator->set_color("_EmissionColor", lit_ && indicator > 0 ? amber : off);
}

void CabView::set_inside(bool inside) {
    // The view starts as outside, so a first call with false changes nothing; the parts must
    // already be set up for the outside view.
    if (inside == inside_) return;
    inside_ = inside;
    if (interior) interior->set_active(inside);
    for (const auto& r : shell)
        if (r) r->set_enabled(!inside);
}

void CabView::late_update() {
    if (!inside_ || !wheel) return;
    float steer = 0;
    for (engine::SceneObject* p = &object(); p; p = p->parent())
        if (auto* v = p->get<engine::Vehicle>()) {
            steer = v->applied_input().steer;
            break;
        }
    // The spin is the right-hand factor, so it turns the wheel about its own axis before the 55
    // degree tilt is applied. Steering of 0.5 gives -100 degrees.
    wheel->set_local_rotation(Quat::euler(55, 0, 0) * Quat::euler(0, 0, -steer * kWheelTurns));
}

}  // namespace content::models
