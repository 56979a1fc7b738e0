/*
 * Lays out UI elements, fades images and turns pointer, finger and queued presses into button
 * clicks. Rects are worked out afresh on each call from the parent chain, and hit walks
 * ui_draw_order backwards over them to find what lies on top. From that element the router climbs
 * to the nearest enabled button. A press is remembered between frames as a Ref, in pressed_ for
 * the pointer and finger_presses_ for other fingers, and Button::press runs if the release lands
 * on the same button.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <tuple>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace engine {

// Recurses through the nearest ancestor that has a UiRect, skipping plain objects between; without
// one, the visible canvas is the parent.
Rect UiRect::canvas_rect() const {
    Rect parent_rect;
    SceneObject* p = object().parent();
    while (p && !p->get<UiRect>()) p = p->parent();
    if (p) {
        parent_rect = p->get<UiRect>()->canvas_rect();
    } else {
        parent_rect = engine().screen().visible_canvas();
    }
    if (stretch)
        return {parent_rect.x + inset, parent_rect.y + inset, parent_rect.w - 2 * inset,
                parent_rect.h - 2 * inset};
    Vec3 s = object().local_scale();
    // Only the element's own scale enters its size. A parent's scale changes the parent's rect,
    // and so can move a child's anchor point, but does not enlarge a child of fixed size.
    Vec2 drawn{size.x * s.x, size.y * s.y};
    Vec2 at{parent_rect.x + anchor.x * parent_rect.w + offset.x,
            parent_rect.y + anchor.y * parent_rect.h + offset.y};
    if (stretch_width)
        return {parent_rect.x + inset, at.y - pivot.y * drawn.y, parent_rect.w - 2 * inset,
                drawn.y};
    // In a parent at (0, 0) of 1000 by 600, a 100 by 50 element with centred anchor and pivot and
    // offset (10, 0) has `at` = (510, 300) and comes out at (460, 275).
    return {at.x - pivot.x * drawn.x, at.y - pivot.y * drawn.y, drawn.x, drawn.y};
}

void Image::fade_alpha(float target, float seconds, bool ignore_time_scale) {
    // Handled here because update divides by `seconds`; set_alpha also drops a fade still running.
    if (seconds <= 0) {
        set_alpha(target);
        return;
    }
    fade_ = Fade{color.a, target, seconds, 0.0, ignore_time_scale};
}

void Image::update() {
    if (!fade_) return;
    const Clock& c = engine().clock();
    fade_->elapsed += fade_->unscaled ? c.unscaled_delta_time : c.delta_time;
    // Capped at 1 so a long frame ends on the target: from 1 to 0 over 2 s, 0.5 s gives alpha 0.75
    // and 3 s gives 0.
    float f = static_cast<float>(std::min(1.0, fade_->elapsed / fade_->seconds));
    color.a = fade_->from + (fade_->to - fade_->from) * f;
    if (f >= 1) fade_.reset();
}

void Button::awake() {
    engine().input_system<UiRouter>();
}

bool Button::press() {
    if (!clickable || !is_active_and_enabled()) return false;
    return on_click();
}

namespace {
// Where an object comes in a walk of the scene's tree (parents before children, siblings in
// order): the places of it and its parents among their siblings, from the root down.
std::vector<std::size_t> tree_place(const Scene& scene, const SceneObject& o) {
    // The second child of the first root gets {0, 1}. Its parent's {0} is a prefix of that and so
    // compares smaller, which puts parents before children.
    std::vector<std::size_t> place;
    for (const SceneObject* at = &o; at; at = at->parent()) {
        const auto& siblings = at->parent() ? at->parent()->children() : scene.roots();
        place.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), at) -
                                                 siblings.begin()));
    }
    std::reverse(place.begin(), place.end());
    return place;
}
}  // namespace

std::vector<SceneObject*> ui_draw_order(const Scene& scene) {
    // From the registry, not a walk of every object (the city has thousands): canvases are few.
    struct Entry {
        Canvas* canvas;
        std::vector<std::size_t> place;
    };
    std::vector<Entry> canvases;
    if (const auto* registry = scene.find_registry<Canvas>())
        for (Canvas* c : *registry)
            if (c->is_active_and_enabled()) canvases.push_back({c, tree_place(scene, c->object())});
    // Equal sort orders keep the order of the scene's tree.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.canvas->sort_order, a.place) < std::tie(b.canvas->sort_order, b.place);
    });
    std::vector<SceneObject*> out;
    for (const Entry& entry : canvases) {
        Canvas* canvas = entry.canvas;
        std::vector<SceneObject*> stack{&canvas->object()};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            // Skipping here leaves out the whole subtree, as its children are not pushed.
            if (!o->active_self()) continue;
            if (o != &canvas->object() && o->get<Canvas>()) continue;  // nested canvas: own entry
            if (o->get<UiRect>()) out.push_back(o);
            // Pushed last to first, so the stack hands back the first child first.
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
                stack.push_back(*it);
        }
    }
    return out;
}

namespace {
bool catches_pointer(const SceneObject& o) {
    if (auto* b = o.get<Button>(); b && b->enabled()) return true;
    auto* img = o.get<Image>();
    return img && img->enabled() && img->raycast_target;
}

// The topmost element under the point that catches the pointer.
SceneObject* hit(const Scene& scene, Vec2 p) {
    auto order = ui_draw_order(scene);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject* o = *it;
        if (!o->active_in_hierarchy() || !catches_pointer(*o)) continue;
        if (o->get<UiRect>()->canvas_rect().contains(p)) return o;
    }
    return nullptr;
}
}  // namespace

Button* UiRouter::button_at(Engine& engine, Vec2 canvas_point) {
    if (!engine.has_scene()) return nullptr;
    // A label's image may be what was hit, so look upwards for the button holding it. The first
    // enabled button ends the climb even when unclickable, so a click on it does not fall through
    // to an outer one.
    for (SceneObject* o = hit(engine.scene(), canvas_point); o; o = o->parent()) {
        if (auto* b = o->get<Button>(); b && b->enabled()) return b->clickable ? b : nullptr;
    }
    return nullptr;
}

Button* UiRouter::refused_at(Engine& engine, Vec2 canvas_point) {
    if (!engine.has_scene()) return nullptr;
    for (SceneObject* o = hit(engine.scene(), canvas_point); o; o = o->parent()) {
        if (auto* b = o->get<Button>(); b && b->enabled()) return b->clickable ? nullptr : b;
    }
    return nullptr;
}

namespace {
void refuse(Engine& engine, Vec2 canvas_point) {
    if (Button* b = UiRouter::refused_at(engine, canvas_point); b && b->on_refused) b->on_refused();
}
}  // namespace

bool UiRouter::covered_by_ui(Engine& engine, Vec2 canvas_point) {
    return engine.has_scene() && hit(engine.scene(), canvas_point) != nullptr;
}

bool UiRouter::covered_above(Engine& engine, const SceneObject& element, Vec2 canvas_point) {
    if (!engine.has_scene()) return false;
    auto order = ui_draw_order(engine.scene());
    auto self = std::find(order.begin(), order.end(), &element);
    // An element that is not in the drawing order counts as uncovered.
    if (self == order.end()) return false;
    for (auto it = self + 1; it != order.end(); ++it) {
        SceneObject* o = *it;
        if (!o->active_in_hierarchy() || !catches_pointer(*o)) continue;
        if (!o->get<UiRect>()->canvas_rect().contains(canvas_point)) continue;
        bool own = false;  // the element's own parts (a label, a knob) do not cover it
        for (const SceneObject* up = o; up && !own; up = up->parent()) own = up == &element;
        if (!own) return true;
    }
    return false;
}

bool UiRouter::held_by_a_finger(const Button* b) const {
    for (const auto& [id, held] : finger_presses_)
        if (held.get() == b) return true;
    return false;
}

void UiRouter::route_fingers(Engine& engine, const Input& input) {
    for (const Touch& t : input.touches()) {
        // This touch acts as the pointer, whose events process handles.
        if (t.pointer) continue;
        Vec2 p = engine.screen().screen_to_canvas(t.position);
        if (t.went_down) {
            // Down again with no lift seen: the earlier touch presses nothing.
            if (auto old = finger_presses_.find(t.id); old != finger_presses_.end()) {
                if (Button* b = old->second.get()) b->held_down = false;
                finger_presses_.erase(old);
            }
            Button* b = button_at(engine, p);
            if (!b) refuse(engine, p);
            if (b && b != pressed_.get() && !held_by_a_finger(b)) {
                finger_presses_[t.id] = b;
                b->held_down = true;
            }
        }
        // Not an else of went_down: a tap that starts and ends within one frame is taken and
        // pressed in the same pass.
        if (!t.lifted) continue;
        auto it = finger_presses_.find(t.id);
        if (it == finger_presses_.end()) continue;
        Button* pressed = it->second.get();
        finger_presses_.erase(it);
        if (!pressed) continue;
        pressed->held_down = false;
        // Sliding off cancels the press, and so does the button turning unclickable meanwhile,
        // since button_at then gives none.
        if (button_at(engine, p) == pressed) pressed->press();
    }
}

void UiRouter::process(Engine& engine, const Input& input) {
    for (const PointerEvent& e : input.pointer_events()) {
        Vec2 p = engine.screen().screen_to_canvas(e.position);
        if (e.type == PointerEvent::Type::Down) {
            Button* b = button_at(engine, p);
            if (!b) refuse(engine, p);
            if (b && held_by_a_finger(b)) b = nullptr;  // another finger holds it
            pressed_ = b;
            if (b) b->held_down = true;
        } else if (e.type == PointerEvent::Type::Up) {
            Button* pressed = pressed_.get();
            // Forgotten before press runs, so the click's own code runs with pressed_ already
            // empty.
            pressed_ = nullptr;
            if (!pressed) continue;
            pressed->held_down = false;
            if (button_at(engine, p) == pressed) pressed->press();
        }
    }
    // After the pointer's events, so that a finger sees in pressed_ which button the pointer holds
    // this frame.
    route_fingers(engine, input);
    for (const Ref<Button>& b : input.presses())
        if (Button* button = b.get()) button->press();
}

}  // namespace engine
