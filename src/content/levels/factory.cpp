/*
 * Turns the names and paths written in level data into components, object references and
 * callbacks. One table, filled by the four maker families, maps a component name to its maker. A
 * Linker resolves paths against its root or the scene, and its call method joins the two, finding
 * the object by path and the operation through the maker. When a reference, template, call or
 * paint cannot be resolved, the Linker logs it and returns an empty result, so building carries
 * on.
 */
#include "content/levels/factory.h"

#include "content/levels/schema.h"
#include "missions/CarWash.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace content::levels {

// Two numbers are enough: [3, 4] gives (3, 4, 0). Shorter arrays and other values give the
// fallback.
engine::Vec3 vec3_of(const Json& j, engine::Vec3 fallback) {
    if (!j.is_array() || j.size() < 2) return fallback;
    if (j.size() == 2) return {j[0].get<float>(), j[1].get<float>(), 0};
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Takes "#RRGGBB" or "#RRGGBBAA". For "#FF000080" the shift by 8 leaves FF0000 and the low byte 80
// gives alpha 128/255, about 0.5. The characters after # must be hex digits, as std::stoul throws
// if it can convert none.
engine::Color color_of(const Json& j, engine::Color fallback) {
    if (!j.is_string()) return fallback;
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return fallback;
    unsigned long v = std::stoul(s.substr(1), nullptr, 16);
    if (s.size() == 9)
        return engine::Color::rgb(static_cast<unsigned>(v >> 8),
                                  static_cast<float>(v & 0xff) / 255.0f);
    return engine::Color::rgb(static_cast<unsigned>(v));
}

// The table is built on the first call and not changed afterwards, so the returned pointers stay
// valid.
const ComponentMaker* component_maker(const std::string& name) {
    static const std::map<std::string, ComponentMaker> makers = [] {
        std::map<std::string, ComponentMaker> m;
        add_engine_makers(m);
        add_mission_makers(m);
        add_prop_makers(m);
        add_errand_makers(m);
        return m;
    }();
    auto it = makers.find(name);
    return it == makers.end() ? nullptr : &it->second;
}

std::vector<std::string> unbuilt_components() {
    std::vector<std::string> out;
    for (const auto& s : component_schemas())
        if (!component_maker(s.name)) out.push_back(s.name);
    return out;
}

// Only pointers to the scene and templates are kept, so both must outlive the Linker. The root may
// be null until set_root is called; relative paths then find nothing.
Linker::Linker(engine::Scene& scene, engine::SceneObject* root, const Templates& templates,
               std::string label)
    : scene_(&scene), root_(root), templates_(&templates), label_(std::move(label)) {}

engine::SceneObject* Linker::object(const std::string& path) const {
    if (path.empty()) return nullptr;
    if (path[0] != '/') {
        if (!root_) return nullptr;
        return path == "." ? root_ : root_->find_descendant(path);
    }
    // "/City/road/a" looks up "City" in the scene, inactive objects included, then "road/a" below
    // it. "/City" alone returns the top object.
    std::string rest = path.substr(1);
    std::size_t slash = rest.find('/');
    std::string head = rest.substr(0, slash);
    engine::SceneObject* top = scene_->find_including_inactive(head);
    if (!top || slash == std::string::npos) return top;
    return top->find_descendant(rest.substr(slash + 1));
}

engine::Ref<engine::SceneObject> Linker::ref(const Json& path) const {
    if (!path.is_string()) return {};
    engine::SceneObject* o = object(path.get<std::string>());
    if (!o) fault("names no object of the scene: " + path.get<std::string>());
    return engine::Ref<engine::SceneObject>(o);
}

// A null or unresolved entry still takes its place as an empty reference, so positions in the
// result match those in the file.
std::vector<engine::Ref<engine::SceneObject>> Linker::refs(const Json& paths) const {
    std::vector<engine::Ref<engine::SceneObject>> out;
    if (!paths.is_array()) return out;
    for (const auto& p : paths)
        out.push_back(p.is_null() ? engine::Ref<engine::SceneObject>() : ref(p));
    return out;
}

engine::Template Linker::templ(const Json& name) const {
    if (!name.is_string()) return {};
    auto it = templates_->find(name.get<std::string>());
    if (it == templates_->end()) {
        fault("names no template " + name.get<std::string>());
        return {};
    }
    return it->second;
}

// Targets are looked up here, while the callback is being built, not when it fires, so the objects
// and components named must already exist.
engine::Callback<> Linker::call(const Json& call) const {
    for (const char* k : {"activate", "deactivate"})
        if (call.contains(k)) {
            engine::Ref<engine::SceneObject> target = ref(call[k]);
            const bool on = std::string(k) == "activate";
            return engine::Callback<>([target, on] {
                if (target) target->set_active(on);
            });
        }
    if (call.contains("paint")) return paint(call);
    const std::string on = call.value("on", ""), what = call.value("call", "");
    // "CarWash.finish" splits into the maker name "CarWash" and the operation "finish". Without a
    // dot there is no maker, and the call ends as a logged fault.
    const std::size_t dot = what.find('.');
    engine::SceneObject* target = object(on);
    const ComponentMaker* maker =
        dot == std::string::npos ? nullptr : component_maker(what.substr(0, dot));
    engine::Component* c = target && maker && maker->find ? maker->find(*target) : nullptr;
    if (!c) {
        fault("the call " + what + " on " + on + " finds no such component");
        return {};
    }
    auto op = maker->operations.find(what.substr(dot + 1));
    if (op == maker->operations.end()) {
        fault("the call " + what + " is no operation this game builds");
        return {};
    }
    auto run = op->second;
    return engine::Callback<>({c}, [c, run] { run(*c); });
}

// The car wash's animation repaints the bus by setting the wash's current colour: a colour, or
// "defaultcolor" for the bus's own paint.
engine::Callback<> Linker::paint(const Json& call) const {
    const std::string on = call.value("on", "");
    engine::SceneObject* target = object(on);
    auto* wash = target ? target->get<CarWash>() : nullptr;
    if (!wash) {
        fault("the paint on " + on + " finds no CarWash");
        return {};
    }
    const Json& colour = call["paint"];
    // The default colour is read when the callback fires, while a colour written in the file is
    // fixed now. A value color_of cannot read falls back to the wash's default as it stands at
    // this moment.
    if (colour == "defaultcolor")
        return engine::Callback<>({wash}, [wash] { wash->buscolor = wash->defaultcolor; });
    const engine::Color c = color_of(colour, wash->defaultcolor);
    return engine::Callback<>({wash}, [wash, c] { wash->buscolor = c; });
}

void Linker::fault(const std::string& what) const {
    scene_->engine().log().write("level data: " + label_ + ": " + what);
}

}  // namespace content::levels
