#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/core/picture.h"

namespace engine {

// Root of a UI tree; its rect is the visible canvas (Screen::visible_canvas). Higher sort orders
// draw on top.
class Canvas : public Component {
  public:
    using registered_as = Canvas;  // scene.registry<Canvas>(): the UI is drawn every frame
    int sort_order = 0;
};

// Layout on the reference canvas (pixels, origin top-left, y down). An element sits at `offset`
// from the point of its parent's rect picked by `anchor` ((0,0) top-left, (0.5,0.5) centre,
// (1,1) bottom-right), with `pivot` picking which point of itself sits there. A stretched element
// fills its parent's rect minus `inset` on every side; one stretched in width only spans its
// parent's width (minus `inset` at each end) and keeps its own height and vertical place.
class UiRect : public Component {
  public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset{};
    Vec2 size{100, 100};
    bool stretch = false;
    bool stretch_width = false;
    float inset = 0;

    Rect canvas_rect() const;  // where the element lies on the reference canvas
};

enum class TextAlign { Left, Center, Right };

class Text : public Component {
  public:
    std::string text;
    int font_size = 32;
    Color color{};
    TextAlign align = TextAlign::Center;
    bool bold = false;
};

// An image with a colour and an alpha that can be faded over game time.
class Image : public Component {
  public:
    Picture picture;
    Color color{};
    bool raycast_target = true;

    void set_alpha(float a) {
        color.a = a;
        fade_.reset();
    }
    float alpha() const { return color.a; }
    // Moves alpha to `target` over `seconds` of game time (real time when ignore_time_scale).
    void fade_alpha(float target, float seconds, bool ignore_time_scale = false);
    bool fading() const { return fade_.has_value(); }

  protected:
    void update() override;

  private:
    struct Fade {
        float from, to, seconds;
        double elapsed;
        bool unscaled;
    };
    std::optional<Fade> fade_;
};

// A button: clickable flag and a named binding, so automation can press "Select_Level 3".
class Button : public Component {
  public:
    using registered_as = Button;  // scene.registry<Button>(): hover feedback every frame
    bool clickable = true;
    std::string operation;
    std::optional<int> argument;
    // The further operations a click runs, after `operation`: automation finds the button under
    // each of their names too.
    std::vector<std::string> also_calls;
    // What a click does; it dies with the component it was bound to (callback.h).
    Callback<> on_click;

    // The first button of a run brings the UI router that presses it.
    void awake() override;

    bool calls(std::string_view op) const {
        return operation == op ||
               std::find(also_calls.begin(), also_calls.end(), op) != also_calls.end();
    }

    void bind(std::string op, Callback<> call) {
        operation = std::move(op);
        argument.reset();
        also_calls.clear();
        on_click = std::move(call);
    }
    void bind(std::string op, int arg, Callback<> call) {
        operation = std::move(op);
        argument = arg;
        also_calls.clear();
        on_click = std::move(call);
    }
    // Runs the binding (what a click does). Inactive or unclickable buttons do nothing. The UI
    // router calls it in the input stage; from outside a frame (automation, a front-end's back
    // key) queue the press with Input::queue_press instead.
    bool press();
    // What a finger or the pointer going down on the button does while it is shown but cannot be
    // clicked (a locked level): a shake that says no, so the press is not met with nothing.
    Callback<> on_refused;

    bool hovered = false;  // front-end feedback
    bool held_down = false;
};

// UI objects (those with a UiRect under a Canvas) in drawing order: canvases by sort order, then
// depth first in hierarchy order. Later entries are drawn on top. Only active objects.
std::vector<SceneObject*> ui_draw_order(const Scene& scene);

// Routes pointer clicks: the topmost UI element under the pointer that catches the pointer (an
// image marked raycast_target, or a button) takes it; if it is a clickable button, or lies inside
// one, that button is pressed when the pointer is released over it again. Every other finger on
// a touch screen does the same for itself: a button is pressed by the finger that went down on
// it, lifted over it, and a button held by the pointer or one finger is not taken by another.
// Then the frame's queued presses run, in the order they were queued.
class UiRouter : public InputSystem {
  public:
    void process(Engine& engine, const Input& input) override;
    int order() const override { return 0; }
    // The topmost active, clickable button at a canvas point, or none.
    static Button* button_at(Engine& engine, Vec2 canvas_point);
    // The topmost active button at a canvas point when it cannot be clicked, or none.
    static Button* refused_at(Engine& engine, Vec2 canvas_point);
    // True when an active UI image or button covers the point (world input behind it is blocked).
    static bool covered_by_ui(Engine& engine, Vec2 canvas_point);
    // True when UI drawn over `element` (not its own children) catches the point: a panel's dim
    // over an on-screen control takes the finger, as it does over a button.
    static bool covered_above(Engine& engine, const SceneObject& element, Vec2 canvas_point);

  private:
    bool held_by_a_finger(const Button* b) const;
    void route_fingers(Engine& engine, const Input& input);

    Ref<Button> pressed_;                                 // by the pointer
    std::map<std::int64_t, Ref<Button>> finger_presses_;  // by the other fingers, by finger id
};

}  // namespace engine
