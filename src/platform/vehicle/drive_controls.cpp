/*
 * Reads the keys, the touches or else the pointer, and the pad's axes, and hands the vehicle a
 * separate DriveInput for each of keyboard, touch and gamepad. start() asks the scene for a system
 * whose after_input calls sample() on the controls that are active and enabled. sample() keeps one
 * grab per contact in grabs_ between frames, works out from it what is pressed and how far the
 * wheel is turned, and leaves the results in pressed_, wheel_angle_ and horn_held_ for the
 * getters. select_scheme() and on_disable() drop the grabs, so a finger still down does nothing
 * until it goes down again.
 */
#include "platform/vehicle/drive_controls.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/input_actions.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_camera.h"

namespace engine {

namespace {
// Samples every driving control in the input stage.
class DriveControlsSampling : public SceneSystem {
  public:
    explicit DriveControlsSampling(Scene& scene) : scene_(scene) {}
    void after_input() override {
        if (const auto* all = scene_.find_registry<DriveControls>())
            for (DriveControls* c : *all)
                if (c->is_active_and_enabled()) c->sample();
    }

  private:
    Scene& scene_;
};
}  // namespace

namespace {
constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;

// Clockwise on screen is positive (y grows downwards): turning the wheel right steers right.
float screen_angle(Vec2 from, Vec2 to) {
    // With y growing downwards atan2 grows clockwise: a point to the right gives 0, one straight
    // below gives 90.
    return std::atan2(to.y - from.y, to.x - from.x) * kDeg;
}
}  // namespace

float DriveControls::stick_steer(float x, float speed_kmh) const {
    if (!std::isfinite(x)) return 0;
    const float t = std::min(1.0f, std::abs(x));
    // A threshold of zero or less cannot be divided by; the full gentleness then applies at every
    // speed.
    const float fade = stick_gentle_speed > 0
                           ? std::clamp(std::abs(speed_kmh) / stick_gentle_speed, 0.0f, 1.0f)
                           : 1.0f;
    const float k = std::clamp(stick_gentleness, 0.0f, 1.0f) * fade;
    // With the defaults, x = 0.5 at 60 km/h gives k = 0.5 and 0.25 + 0.0625 = 0.3125; standing, k
    // = 0 and it stays 0.5. The two weights add up to 1, so full travel gives 1 at any speed.
    return std::copysign((1 - k) * t + k * t * t * t, x);
}

void DriveControls::select_scheme(int value) {
    if (value == 0)
        scheme_ = Scheme::Wheel;
    else if (value == 1)
        scheme_ = Scheme::Buttons;
    else
        return;
    grabs_.clear();
    pressed_.clear();
    show_scheme();
}

void DriveControls::show_scheme() {
    bool wheel_on = scheme_ == Scheme::Wheel;
    if (wheel) wheel->set_active(wheel_on);
    if (left) left->set_active(!wheel_on);
    if (right) right->set_active(!wheel_on);
}

void DriveControls::start() {
    scene().system<DriveControlsSampling>();
    show_scheme();
}

void DriveControls::on_disable() {
    grabs_.clear();
    pressed_.clear();
    wheel_angle_ = 0;
    horn_held_ = false;
    // Each source keeps its last request and a disabled component is no longer sampled, so a pedal
    // held at this moment would stay pressed without these empty inputs. The autopilot's request
    // is left alone.
    if (vehicle) {
        vehicle->drive(DriveSource::Keyboard, {});
        vehicle->drive(DriveSource::Touch, {});
        vehicle->drive(DriveSource::Gamepad, {});
    }
}

bool DriveControls::holds(const SceneObject& control) const {
    // Compares addresses only. pressed_ holds raw pointers that may outlive their controls, so
    // they must not be dereferenced.
    return std::find(pressed_.begin(), pressed_.end(), &control) != pressed_.end();
}

bool DriveControls::over(const Ref<SceneObject>& control, Vec2 p) const {
    if (!control || !control->active_in_hierarchy()) return false;
    auto* rect = control->get<UiRect>();
    return rect && rect->canvas_rect().contains(p);
}

// The control under the point, unless another finger holds it already or UI over it (a
// panel's dim) takes the finger.
SceneObject* DriveControls::free_control_at(Vec2 p, std::int64_t contact) const {
    // The first control in this order that contains the point decides: if it is covered or taken,
    // the search ends with null and does not try the next one.
    for (const Ref<SceneObject>* c :
         {&wheel, &left, &right, &accelerate, &brake, &handbrake, &reset, &horn}) {
        if (!over(*c, p)) continue;
        if (UiRouter::covered_above(engine(), **c, p)) return nullptr;
        // The contact's own entry is skipped because sample() calls this before it replaces that
        // contact's old grab.
        for (const auto& [id, grab] : grabs_)
            if (id != contact && grab.control.get() == c->get()) return nullptr;
        return c->get();
    }
    return nullptr;
}

void DriveControls::sample() {
    const Input& in = engine().input();
    float dt = static_cast<float>(engine().clock().unscaled_delta_time);

    // Keyboard.
    DriveInput keys;
    keys.throttle = engine::held(in, Action::Accelerate) ? 1.0f : 0.0f;
    keys.brake = engine::held(in, Action::Brake) ? 1.0f : 0.0f;
    keys.steer = held_axis(in, Action::SteerLeft, Action::SteerRight);
    keys.handbrake = engine::held(in, Action::Handbrake);
    if (camera) {
        camera->look(held_axis(in, Action::LookLeft, Action::LookRight));
        if (went_down(in, Action::Recentre)) camera->recentre();
    }

    // The fingers on the screen, or else the pointer. Each keeps the control it went down on
    // until it lifts.
    struct Contact {
        std::int64_t id;
        Vec2 at;
        bool down, up, held;
    };
    constexpr std::int64_t kMouse = std::numeric_limits<std::int64_t>::min();
    std::vector<Contact> contacts;
    const Screen& screen = engine().screen();
    for (const Touch& t : in.touches())
        contacts.push_back(
            {t.id, screen.screen_to_canvas(t.position), t.went_down, t.lifted, !t.lifted});
    if (contacts.empty())
        contacts.push_back({kMouse, screen.screen_to_canvas(in.pointer_position()),
                            in.pointer_went_down(), in.pointer_went_up(), in.pointer_held()});

    bool tapped_reset = false, wheel_held = false;
    std::vector<SceneObject*> pressed;  // controls held by a finger still on them
    for (const Contact& c : contacts) {
        if (c.down) {
            Grab g;
            g.control = Ref<SceneObject>(free_control_at(c.at, c.id));
            // A finger on the open view (no control, no other UI) drags the view round the bus.
            bool someone_looks = false;
            for (const auto& [id, other] : grabs_) someone_looks |= id != c.id && other.looking;
            g.looking =
                !g.control && camera && !someone_looks && !UiRouter::covered_by_ui(engine(), c.at);
            g.last_look_x = c.at.x;
            if (g.control && g.control.get() == wheel.get()) {
                // free_control_at() only returns controls that have a UiRect, so the wheel's can
                // be used unchecked here.
                g.pointer_angle = screen_angle(wheel->get<UiRect>()->canvas_rect().center(), c.at);
                g.wheel_angle = wheel_angle_;
            }
            // Stored even when it holds nothing, so a finger that went down elsewhere and slides
            // onto a button does not press it.
            grabs_[c.id] = g;
        }
        auto it = grabs_.find(c.id);
        if (it == grabs_.end()) continue;
        Grab& g = it->second;
        // A control hidden or destroyed under the finger is let go for good: showing it again does
        // not bring the hold back.
        if (g.control && !g.control->active_in_hierarchy()) g.control = Ref<SceneObject>();
        if (c.up && g.control && g.control.get() == reset.get() && over(reset, c.at))
            tapped_reset = true;
        // In the frame of the press the distance is 0, as last_look_x was just set. Lifting the
        // finger recentres the view.
        if (g.looking && camera) {
            camera->turn_view((c.at.x - g.last_look_x) * look_per_pixel);
            g.last_look_x = c.at.x;
            if (!c.held) camera->recentre();
        }
        if (c.held && g.control && g.control.get() == wheel.get()) {
            Vec2 centre = wheel->get<UiRect>()->canvas_rect().center();
            // Measured from where the wheel was taken hold of, so grabbing it anywhere makes no
            // jump: taken at 10° with the wheel at 20°, a finger now at 55° gives 20 + 45 = 65°.
            // Unlike a button, the wheel keeps following a finger that has slid off it.
            float turned = signed_degrees(screen_angle(centre, c.at) - g.pointer_angle);
            wheel_angle_ = std::clamp(g.wheel_angle + turned, -wheel_lock, wheel_lock);
            wheel_held = true;
        }
        // A button counts while the finger that pressed it stays on it.
        if (c.held && g.control) {
            auto* rect = g.control->get<UiRect>();
            if (rect && rect->canvas_rect().contains(c.at)) pressed.push_back(g.control.get());
        }
        // Last, so that the lift itself is still handled above; `g` and `it` are invalid
        // afterwards.
        if (!c.held) grabs_.erase(it);
    }
    // Fingers gone without a lift (the pointer's place taken by touches) hold nothing.
    std::erase_if(grabs_, [&](const auto& entry) {
        return std::none_of(contacts.begin(), contacts.end(),
                            [&](const Contact& c) { return c.id == entry.first; });
    });

    // Stops at the centre without overshooting. At the default 420 degrees per second, a 0.02 s
    // frame takes off 8.4°, and full lock at 140° is back in a third of a second.
    if (!wheel_held) {
        float back = wheel_return * dt;
        wheel_angle_ = wheel_angle_ > 0 ? std::max(0.0f, wheel_angle_ - back)
                                        : std::min(0.0f, wheel_angle_ + back);
    }
    if (wheel) wheel->set_local_rotation(Quat::euler(0, 0, -wheel_angle_));
    auto held = [&](const Ref<SceneObject>& control) {
        return control && std::find(pressed.begin(), pressed.end(), control.get()) != pressed.end();
    };
    pressed_.assign(pressed.begin(), pressed.end());
    DriveInput touch;
    // The wheel at 70° of a 140° lock steers 0.5; with both buttons held, left and right cancel to
    // 0.
    if (scheme_ == Scheme::Wheel)
        touch.steer = wheel_lock > 0 ? wheel_angle_ / wheel_lock : 0;
    else
        touch.steer = (held(right) ? 1.0f : 0.0f) - (held(left) ? 1.0f : 0.0f);
    touch.throttle = held(accelerate) ? 1.0f : 0.0f;
    touch.brake = held(brake) ? 1.0f : 0.0f;
    touch.handbrake = held(handbrake);
    // Needs the engine:: prefix, since the lambda above hides the function of the same name.
    horn_held_ = engine::held(in, Action::Horn) || held(horn);

    // The view, the wheel, pressed_ and the horn are up to date by now, so they work without a
    // vehicle.
    if (!vehicle) return;
    DriveInput pad;
    pad.steer = stick_steer(axis(in, Analog::StickX), vehicle->speed_kmh());
    pad.throttle = std::max(0.0f, axis(in, Analog::Throttle));
    pad.brake = std::max(0.0f, axis(in, Analog::Brake));
    vehicle->drive(DriveSource::Keyboard, keys);
    vehicle->drive(DriveSource::Touch, touch);
    vehicle->drive(DriveSource::Gamepad, pad);
    if (went_down(in, Action::ResetBus) || tapped_reset) vehicle->reset();
}

}  // namespace engine
