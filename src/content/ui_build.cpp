/*
 * Builds UI elements as scene objects for the game's scenes. A canvas is made first, and the other
 * builders hang a child under the parent they are given, place it and add the components that draw
 * it or take presses. They return a reference to the new object, so it can serve as the parent of
 * the next call.
 */
#include "content/ui_build.h"

namespace content::ui {

using engine::SceneObject;

namespace {
// The pivot is fixed at the middle, which is what makes `at` mean the element's centre: a 100 by
// 40 element at {0, 0} reaches 50 to the left and right of its anchor.
engine::UiRect& place(SceneObject& o, Placement p) {
    auto& r = o.add<engine::UiRect>();
    r.anchor = p.anchor;
    r.pivot = {0.5f, 0.5f};
    r.offset = p.at;
    r.size = p.size;
    return r;
}
}  // namespace

SceneObject& canvas(engine::Scene& s, const std::string& name, int sort_order) {
    auto& o = s.create(name);
    o.add<engine::Canvas>().sort_order = sort_order;
    return o;
}

SceneObject& group(SceneObject& parent, const std::string& name, Placement p) {
    auto& o = parent.scene().create(name, &parent);
    place(o, p);
    return o;
}

// The rect stretches with the parent, so no Placement is needed. Pass false for blocks_pointer
// when controls behind the fill must still be reachable.
SceneObject& fill(SceneObject& parent, const std::string& name, engine::Color color,
                  bool blocks_pointer) {
    auto& o = parent.scene().create(name, &parent);
    o.add<engine::UiRect>().stretch = true;
    auto& img = o.add<engine::Image>();
    img.color = color;
    img.raycast_target = blocks_pointer;
    return o;
}

SceneObject& image(SceneObject& parent, const std::string& name, Placement p, engine::Color color,
                   const std::string& picture_name) {
    auto& o = parent.scene().create(name, &parent);
    place(o, p);
    auto& img = o.add<engine::Image>();
    img.color = color;
    // Without a picture name the object's own name picks the picture, so renaming such an object
    // changes its picture too.
    img.picture.name = picture_name.empty() ? name : picture_name;
    return o;
}

SceneObject& text(SceneObject& parent, const std::string& name, const std::string& content,
                  Placement p, int font_size, engine::Color color) {
    auto& o = parent.scene().create(name, &parent);
    place(o, p);
    auto& t = o.add<engine::Text>();
    t.text = content;
    t.font_size = font_size;
    t.color = color;
    return o;
}

SceneObject& button(SceneObject& parent, const std::string& name, const std::string& label,
                    Placement p, const std::string& operation, engine::Callback<> call,
                    engine::Color color) {
    auto& o = image(parent, name, p, color);
    o.add<engine::Button>().bind(operation, std::move(call));
    // The label covers the whole button and its font is 40% of the height, cut to a whole number:
    // a button 80 high gets size 32.
    if (!label.empty())
        text(o, "Text", label, centered({0, 0}, p.size), static_cast<int>(p.size.y * 0.4f));
    return o;
}

SceneObject& button(SceneObject& parent, const std::string& name, const std::string& label,
                    Placement p, const std::string& operation, int argument,
                    engine::Callback<> call, engine::Color color) {
    auto& o = button(parent, name, label, p, operation, std::move(call), color);
    o.get<engine::Button>()->argument = argument;
    return o;
}

}  // namespace content::ui
