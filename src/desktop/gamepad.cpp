/*
 * Turns SDL controller events into queued engine input (keys, axis values and button presses) and
 * sends rumbles back to the pads. Events enter through handle, which opens and closes pads, scales
 * stick and trigger readings past their dead zone, and looks buttons up in the engine's action
 * table to decide whether they move the focus, press something or hold a key. What was last queued
 * is remembered, so repeats are dropped and unplugging can undo it. That memory is shared by the
 * connected pads, not kept per pad.
 */
#include "desktop/gamepad.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/input_actions.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/panel_keys.h"
#include "platform/ui/ui.h"

namespace desktop {

namespace {

// A resting stick or trigger is rarely at exactly zero: within this share of its travel it reads
// as zero, and the rest of the travel is spread over the whole range again, so the first bit past
// the play is a small steer and not a jump.
constexpr float kStickDeadZone = 0.1f;
constexpr float kTriggerDeadZone = 0.05f;

#ifdef __EMSCRIPTEN__
// SDL gives the browser's pads no motors; the Gamepad API's own actuator runs them, on every pad
// that has one. (The body is JavaScript, which the formatter would break.)
// clang-format off
EM_JS(void, rumble_browser_pads, (float heavy, float light, int milliseconds), {
    if (!navigator.getGamepads) return;
    for (const pad of navigator.getGamepads()) {
        // The browser's list can hold null for empty slots, hence the test of the pad itself.
        const motor = pad && pad.vibrationActuator;
        if (!motor || !motor.playEffect) continue;
        // playEffect returns a promise; the empty catch keeps a refused effect from surfacing as
        // an unhandled rejection.
        motor.playEffect("dual-rumble", {duration: milliseconds, strongMagnitude: heavy,
                                         weakMagnitude: light}).catch(() => {});
    }
});
// clang-format on
#endif

// The range of Sint16 is lopsided: -32768 / 32767 comes out just below -1, so it is clamped.
float axis_value(Sint16 v) {
    return std::max(-1.0f, static_cast<float>(v) / 32767.0f);
}

// With play 0.1, a reading of 0.1 gives 0, 0.55 gives 0.45 / 0.9 = 0.5, and 1 gives 1. The sign is
// put back at the end, so both directions behave alike. `play` must be below 1.
float past_play(float v, float play) {
    const float a = std::abs(v);
    if (a <= play) return 0;
    return std::copysign(std::min(1.0f, (a - play) / (1 - play)), v);
}

std::optional<engine::PadAxis> pad_axis(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return engine::PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return engine::PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return engine::PadAxis::RightTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return engine::PadAxis::LeftTrigger;
        default:
            // The right stick ends here, and handle then ignores its motion.
            return std::nullopt;
    }
}

engine::PadButton pad_button(Uint8 button) {
    using engine::PadButton;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::View;
        default:
            return PadButton::None;
    }
}

// The UiRect test matters to move_focus, which dereferences the rectangle of a button that passed
// here without checking again.
bool shown(const engine::Button& b) {
    return b.clickable && b.enabled() && b.object().active_in_hierarchy() &&
           b.object().get<engine::UiRect>();
}

}  // namespace

// Closes the pads still open; those unplugged earlier were closed in handle. SDL frees its
// controllers when that subsystem quits, so this must run before then.
Gamepads::~Gamepads() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

void Gamepads::rumble(engine::Rumble kind) {
    const engine::RumblePattern p = engine::rumble_pattern(kind);
#ifdef __EMSCRIPTEN__
    // One call reaches the browser's pads together, so pads_ only tells whether there is one at
    // all.
    if (!pads_.empty())
        rumble_browser_pads(std::clamp(p.heavy, 0.0f, 1.0f), std::clamp(p.light, 0.0f, 1.0f),
                            std::max(0, p.milliseconds));
#else
    // SDL takes strengths from 0 to 0xFFFF: 0.5 becomes 32767 and 1.5 is clamped to 65535. Without
    // the clamp an excess would not fit Uint16.
    const auto motor = [](float strength) {
        return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    };
    for (auto& [id, pad] : pads_)
        SDL_GameControllerRumble(pad, motor(p.heavy), motor(p.light),
                                 static_cast<Uint32>(std::max(0, p.milliseconds)));
#endif
}

// Queues a key only when its state changes, so held_ matches what the engine was last told and a
// second "down" or a stray "up" has no effect.
void Gamepads::hold(engine::Engine& engine, const std::string& key, bool down) {
    if (down == (held_.count(key) > 0)) return;
    if (down)
        held_.insert(key);
    else
        held_.erase(key);
    engine.input().queue_key(key, down);
}

void Gamepads::move_axis(engine::Engine& engine, const std::string& axis, float value) {
    // An axis not seen before starts at 0, so a stick trembling inside its dead zone queues
    // nothing.
    float& last = axes_[axis];
    if (value == last) return;
    last = value;
    engine.input().queue_axis(axis, value);
}

engine::Button* Gamepads::focused(engine::Engine& engine) {
    // The focus is checked at each use, since the button may have been hidden or disabled, or the
    // scene may have gone, after it was chosen.
    if (!engine.has_scene() || !focus_ || !shown(*focus_)) return nullptr;
    return focus_.get();
}

// The nearest shown button whose centre lies in `direction` from the focused one (from the
// screen's centre when none is focused).
void Gamepads::move_focus(engine::Engine& engine, engine::Vec2 direction) {
    if (!engine.has_scene()) return;
    engine::Vec2 from = engine.screen().reference_canvas() * 0.5f;
    engine::Button* current = focused(engine);
    if (current) from = current->object().get<engine::UiRect>()->canvas_rect().center();
    engine::Button* best = nullptr;
    float best_score = std::numeric_limits<float>::max();
    for (engine::Button* b : engine.scene().registry<engine::Button>()) {
        if (b == current || !shown(*b)) continue;
        engine::Vec2 c = b->object().get<engine::UiRect>()->canvas_rect().center();
        engine::Vec2 d = c - from;
        // The direction is a unit vector, so the dot product is the distance along it. Canvas y
        // grows downwards here: up is {0, -1}.
        float along = d.x * direction.x + d.y * direction.y;
        // Drops buttons behind the focused one or level with it.
        if (current && along <= 1) continue;
        float across = std::abs(d.x * direction.y - d.y * direction.x);
        // Sideways distance costs double, which favours buttons in line. Moving right, one at
        // (100, 10) from the focus scores 100 + 20 = 120 and beats a nearer one at (60, 50) with
        // 60 + 100 = 160. With nothing focused the direction is not used: the button closest to
        // the screen's centre wins.
        float score = current ? along + 2 * across : std::hypot(d.x, d.y);
        if (score < best_score) {
            best_score = score;
            best = b;
        }
    }
    // When no button lies that way, the focus stays where it was.
    if (best) focus_ = engine::Ref<engine::Button>(best);
}

bool Gamepads::handle(const SDL_Event& e, engine::Engine& engine, void (*escape)(void*),
                      void* context) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index, but in the removal event it is the instance
            // id. The map is therefore keyed by the id asked of the opened pad.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            // An unplugged pad sends no releases, so its keys would stay down and its axes pushed.
            // The loop walks a copy because hold erases from held_.
            for (const std::string& k : std::set<std::string>(held_)) hold(engine, k, false);
            for (const engine::AnalogBinding& a : engine::analog_bindings())
                move_axis(engine, std::string(a.name), 0);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            const std::optional<engine::PadAxis> where = pad_axis(e.caxis.axis);
            const std::optional<engine::Analog> analog =
                where ? engine::analog_of_pad(*where) : std::nullopt;
            if (!analog) return true;
            const bool trigger =
                *where == engine::PadAxis::LeftTrigger || *where == engine::PadAxis::RightTrigger;
            float v =
                past_play(axis_value(e.caxis.value), trigger ? kTriggerDeadZone : kStickDeadZone);
            if (*where == engine::PadAxis::LeftY) v = -v;  // SDL's y grows down the stick
            // Only a reading past the dead zone counts as use, so a drifting stick does not switch
            // the on-screen prompts to the pad.
            if (v != 0) engine.input().note_used(engine::InputKind::Pad);
            move_axis(engine, std::string(engine::axis_name(*analog)), v);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // Noted before the action lookup, so a button bound to nothing still counts as using
            // the pad.
            if (down) engine.input().note_used(engine::InputKind::Pad);
            const std::optional<engine::Action> action =
                engine::action_of_pad(pad_button(e.cbutton.button));
            if (!action) return true;
            using engine::Action;
            switch (*action) {
                case Action::Back:
                    if (down) escape(context);
                    break;
                case Action::Press:
                    if (!down) break;
                    // The focused button comes first, then a shown panel's default. With neither,
                    // the first press only puts the focus on the button nearest the centre, and
                    // the next one presses it.
                    if (engine::Button* b = focused(engine))
                        engine.input().queue_press(*b);
                    else if (engine::Button* d = engine::PanelKeys::shown_button(
                                 engine,
                                 engine.input_system<engine::PanelKeys>().confirm_operations))
                        engine.input().queue_press(*d);  // a shown panel's default, as Return
                    else
                        move_focus(engine, {0, 1});  // first show where the focus is
                    break;
                case Action::FocusUp:
                    if (down) move_focus(engine, {0, -1});
                    break;
                case Action::FocusDown:
                    if (down) move_focus(engine, {0, 1});
                    break;
                case Action::FocusLeft:
                    if (down) move_focus(engine, {-1, 0});
                    break;
                case Action::FocusRight:
                    if (down) move_focus(engine, {1, 0});
                    break;
                default:
                    // Held as its key, so whatever reads the keyboard plays with a pad unchanged.
                    if (const std::string_view key = engine::binding(*action).keys[0]; !key.empty())
                        hold(engine, std::string(key), down);
                    break;
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace desktop
