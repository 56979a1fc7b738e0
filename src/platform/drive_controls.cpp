/*
 * Turns the keyboard and one pointer into two separate driving inputs each update and hands them
 * to the vehicle under their own sources. A press picks what the pointer owns until release: a
 * control, kept in grabbed_, or the camera view, flagged by looking_. The on-screen wheel keeps
 * its angle between updates, follows the pointer while grabbed and otherwise turns back to zero.
 * Release is handled before the touch input is built, so a control let go no longer counts in that
 * update.
 */
#include "platform/drive_controls.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/scene_object.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "platform/vehicle_camera.h"

namespace engine {

namespace {
constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;

// Clockwise on screen is positive (y grows downwards): turning the wheel right steers right.
float screen_angle(Vec2 from, Vec2 to) {
    return std::atan2(to.y - from.y, to.x - from.x) * kDeg;
}
}  // namespace

void DriveControls::select_scheme(int value) {
    if (value == 0)
        scheme_ = Scheme::Wheel;
    else if (value == 1)
        scheme_ = Scheme::Buttons;
    else
        return;
    // The grabbed control may be about to be hidden, so the pointer must press again. Values other
    // than 0 and 1 leave both scheme and grab as they were.
    grabbed_ = nullptr;
    show_scheme();
}

void DriveControls::show_scheme() {
    bool wheel_on = scheme_ == Scheme::Wheel;
    if (wheel) wheel->set_active(wheel_on);
    if (left) left->set_active(!wheel_on);
    if (right) right->set_active(!wheel_on);
}

void DriveControls::start() {
    show_scheme();
}

void DriveControls::on_disable() {
    grabbed_ = nullptr;
    wheel_angle_ = 0;
    if (vehicle) {
        // Blank inputs replace the last ones sent for both sources, so a pedal held at this moment
        // is not left pressed.
        vehicle->drive(DriveSource::Keyboard, {});
        vehicle->drive(DriveSource::Touch, {});
    }
}

bool DriveControls::over(const Ref<SceneObject>& control, Vec2 p) const {
    // Hidden controls cannot be hit, so the buttons of the unused scheme do not catch presses.
    if (!control || !control->active_in_hierarchy()) return false;
    auto* rect = control->get<UiRect>();
    return rect && rect->canvas_rect().contains(p);
}

SceneObject* DriveControls::control_at(Vec2 p) const {
    // Where controls overlap, the first in this list wins.
    for (const Ref<SceneObject>* c :
         {&wheel, &left, &right, &accelerate, &brake, &handbrake, &reset})
        if (over(*c, p)) return c->get();
    return nullptr;
}

void DriveControls::update() {
    const Input& in = engine().input();
    // Unscaled time lets the wheel turn back at the same rate whatever the time scale.
    float dt = static_cast<float>(engine().clock().unscaled_delta_time);

    // Keyboard.
    DriveInput keys;
    keys.throttle = in.key_held("up") || in.key_held("w") ? 1.0f : 0.0f;
    keys.brake = in.key_held("down") || in.key_held("s") ? 1.0f : 0.0f;
    // Opposite keys held together cancel out to 0.
    keys.steer = (in.key_held("right") || in.key_held("d") ? 1.0f : 0.0f) -
                 (in.key_held("left") || in.key_held("a") ? 1.0f : 0.0f);
    keys.handbrake = in.key_held("space");
    if (camera) {
        camera->look((in.key_held("e") ? 1.0f : 0.0f) - (in.key_held("q") ? 1.0f : 0.0f));
        if (in.key_went_down("c")) camera->recentre();
    }

    // Pointer: the control it went down on stays grabbed until it is let go.
    Vec2 p = engine().screen().screen_to_canvas(in.pointer_position());
    if (in.pointer_went_down()) {
        grabbed_ = control_at(p);
        // A finger on the open view (no control, no other UI) drags the view round the bus.
        looking_ = !grabbed_ && camera && !UiRouter::covered_by_ui(engine(), p);
        last_look_x_ = p.x;
        if (grabbed_ && grabbed_ == wheel.get()) {
            Vec2 centre = wheel->get<UiRect>()->canvas_rect().center();
            grab_pointer_angle_ = screen_angle(centre, p);
            // Both angles are kept so that the wheel turns by how far the pointer moves round the
            // centre, instead of jumping to where it was pressed.
            grab_wheel_angle_ = wheel_angle_;
        }
    }
    // Worked out before the release below clears grabbed_. The press and the release must both be
    // on the reset control.
    bool tapped_reset =
        in.pointer_went_up() && grabbed_ && grabbed_ == reset.get() && over(reset, p);
    if (looking_ && camera) {
        // Uses only the sideways movement since the last update. On release this last bit is
        // applied before the view is recentred.
        camera->turn_view((p.x - last_look_x_) * look_per_pixel);
        last_look_x_ = p.x;
        if (!in.pointer_held()) camera->recentre();
    }
    if (!in.pointer_held()) {
        grabbed_ = nullptr;
        looking_ = false;
    }
    // A control hidden while held is let go, even though the pointer is still down.
    if (grabbed_ && !grabbed_->active_in_hierarchy()) grabbed_ = nullptr;

    DriveInput touch;
    if (grabbed_ && grabbed_ == wheel.get()) {
        Vec2 centre = wheel->get<UiRect>()->canvas_rect().center();
        // Angles jump at the left of the centre: moving from 170 to -170 degrees is a turn of 20,
        // but plain subtraction gives -340, hence signed_degrees.
        float turned = signed_degrees(screen_angle(centre, p) - grab_pointer_angle_);
        wheel_angle_ = std::clamp(grab_wheel_angle_ + turned, -wheel_lock, wheel_lock);
    } else {
        float back = wheel_return * dt;
        // Stops at zero without overshooting: with a step of 8, an angle of 30 goes to 22, 14, 6
        // and then 0.
        wheel_angle_ = wheel_angle_ > 0 ? std::max(0.0f, wheel_angle_ - back)
                                        : std::min(0.0f, wheel_angle_ + back);
    }
    if (wheel) wheel->local_rotation = Quat::euler(0, 0, -wheel_angle_);
    // A button counts while the finger that pressed it stays on it.
    auto held = [&](const Ref<SceneObject>& control) {
        return grabbed_ && grabbed_ == control.get() && over(control, p);
    };
    // The wheel steers by its share of the lock, so 45 degrees of a 90 degree lock gives 0.5. A
    // lock of zero gives no steering instead of dividing by zero.
    if (scheme_ == Scheme::Wheel)
        touch.steer = wheel_lock > 0 ? wheel_angle_ / wheel_lock : 0;
    else
        touch.steer = (held(right) ? 1.0f : 0.0f) - (held(left) ? 1.0f : 0.0f);
    touch.throttle = held(accelerate) ? 1.0f : 0.0f;
    touch.brake = held(brake) ? 1.0f : 0.0f;
    touch.handbrake = held(handbrake);

    // Checked this late so that the wheel and the camera still respond when no vehicle is set.
    if (!vehicle) return;
    vehicle->drive(DriveSource::Keyboard, keys);
    vehicle->drive(DriveSource::Touch, touch);
    if (in.key_went_down("r") || tapped_reset) vehicle->reset();
}

}  // namespace engine
