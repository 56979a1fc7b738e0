#include "desktop/gamepad.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/input.h"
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

float axis_value(Sint16 v) {
    return std::max(-1.0f, static_cast<float>(v) / 32767.0f);
}

float past_play(float v, float play) {
    const float a = std::abs(v);
    if (a <= play) return 0;
    return std::copysign(std::min(1.0f, (a - play) / (1 - play)), v);
}

bool shown(const engine::Button& b) {
    return b.clickable && b.enabled() && b.object().active_in_hierarchy() &&
           b.object().get<engine::UiRect>();
}

}  // namespace

Gamepads::~Gamepads() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

void Gamepads::hold(engine::Engine& engine, const std::string& key, bool down) {
    if (down == (held_.count(key) > 0)) return;
    if (down)
        held_.insert(key);
    else
        held_.erase(key);
    engine.input().queue_key(key, down);
}

void Gamepads::move_axis(engine::Engine& engine, const std::string& axis, float value) {
    float& last = axes_[axis];
    if (value == last) return;
    last = value;
    engine.input().queue_axis(axis, value);
}

engine::Button* Gamepads::focused(engine::Engine& engine) {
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
        float along = d.x * direction.x + d.y * direction.y;
        if (current && along <= 1) continue;
        float across = std::abs(d.x * direction.y - d.y * direction.x);
        float score = current ? along + 2 * across : std::hypot(d.x, d.y);
        if (score < best_score) {
            best_score = score;
            best = b;
        }
    }
    if (best) focus_ = engine::Ref<engine::Button>(best);
}

bool Gamepads::handle(const SDL_Event& e, engine::Engine& engine, void (*escape)(void*),
                      void (*horn)(void*), void* context) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            for (const std::string& k : std::set<std::string>(held_)) hold(engine, k, false);
            for (const char* a : {"stick_x", "stick_y", "throttle", "brake"})
                move_axis(engine, a, 0);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            const float v = axis_value(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    move_axis(engine, "stick_x", past_play(v, kStickDeadZone));
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's y grows down the stick
                    move_axis(engine, "stick_y", -past_play(v, kStickDeadZone));
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    move_axis(engine, "throttle", past_play(v, kTriggerDeadZone));
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    move_axis(engine, "brake", past_play(v, kTriggerDeadZone));
                    break;
                default:
                    break;
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_X:
                    hold(engine, "space", down);
                    break;
                case SDL_CONTROLLER_BUTTON_Y:
                    hold(engine, "r", down);
                    break;
                case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                    hold(engine, "c", down);
                    break;
                case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
                    if (down) horn(context);
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_START:
                    if (down) escape(context);
                    break;
                case SDL_CONTROLLER_BUTTON_A:
                    if (!down) break;
                    if (engine::Button* b = focused(engine))
                        engine.input().queue_press(*b);
                    else if (engine::Button* d = engine::PanelKeys::shown_button(
                                 engine,
                                 engine.input_system<engine::PanelKeys>().confirm_operations))
                        engine.input().queue_press(*d);  // a shown panel's default, as Return
                    else
                        move_focus(engine, {0, 1});  // first show where the focus is
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    if (down) move_focus(engine, {0, -1});
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    if (down) move_focus(engine, {0, 1});
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    if (down) move_focus(engine, {-1, 0});
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    if (down) move_focus(engine, {1, 0});
                    break;
                default:
                    break;
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace desktop
