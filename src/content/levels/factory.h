#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/levels/level_data.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

// The component factory: for each component name a level file may use, the code that adds it to
// an object, sets its fields from the file and runs its operations by name (for buttons and
// animation events).
namespace content::levels {

class Linker;

struct ComponentMaker {
    // Adds the component (fields at their defaults) and returns it.
    std::function<engine::Component&(engine::SceneObject&)> add;
    // The component of this kind on an object, if any.
    std::function<engine::Component*(engine::SceneObject&)> find;
    // Sets the fields from the file once every object of the file exists.
    std::function<void(engine::Component&, const Json&, const Linker&)> set;
    // Operations by name.
    std::map<std::string, std::function<void(engine::Component&)>> operations;
};

// The maker of a component name; none for a name no code builds.
const ComponentMaker* component_maker(const std::string& name);

// Adds the makers of one family of components (engine pieces, the game's missions).
void add_engine_makers(std::map<std::string, ComponentMaker>& makers);
void add_mission_makers(std::map<std::string, ComponentMaker>& makers);
void add_prop_makers(std::map<std::string, ComponentMaker>& makers);
void add_errand_makers(std::map<std::string, ComponentMaker>& makers);

// Adds an operation of T by name to a maker, for buttons and animation events.
template <class T>
void add_operation(ComponentMaker& m, const std::string& name, void (T::*operation)()) {
    m.operations[name] = [operation](engine::Component& c) { (static_cast<T&>(c).*operation)(); };
}

// A component maker for a type with a default constructor: add and find come for free.
template <class T>
ComponentMaker maker_for(std::function<void(T&, const Json&, const Linker&)> set = {}) {
    ComponentMaker m;
    m.add = [](engine::SceneObject& o) -> engine::Component& { return o.add<T>(); };
    m.find = [](engine::SceneObject& o) -> engine::Component* { return o.get<T>(); };
    if (set)
        m.set = [set](engine::Component& c, const Json& f, const Linker& l) {
            set(static_cast<T&>(c), f, l);
        };
    return m;
}

// Resolves the paths of one file while it is built: "a/b" below the file's root, "/Name/a"
// from an object of the scene named Name (the worlds, the mission controller, its panels).
class Linker {
  public:
    using Templates = std::map<std::string, engine::Template>;
    Linker(engine::Scene& scene, engine::SceneObject* root, const Templates& templates,
           std::string label);

    void set_root(engine::SceneObject& root) { root_ = &root; }

    engine::SceneObject* object(const std::string& path) const;
    engine::Ref<engine::SceneObject> ref(const Json& path) const;
    std::vector<engine::Ref<engine::SceneObject>> refs(const Json& paths) const;
    template <class T>
    T* component(const Json& path) const {
        auto* o = path.is_string() ? object(path.get<std::string>()) : nullptr;
        return o ? o->get<T>() : nullptr;
    }
    engine::Template templ(const Json& name) const;
    // A button's or an animation event's call ({"on": ..., "call": "Type.op"}, {"activate": ...}).
    engine::Callback<> call(const Json& call) const;
    engine::Callback<> paint(const Json& call) const;  // {"on": a CarWash, "paint": colour}
    engine::Scene& scene() const { return *scene_; }
    // A reference the data names but the scene lacks: written to the developer log.
    void fault(const std::string& what) const;

  private:
    engine::Scene* scene_;
    engine::SceneObject* root_;
    const Templates* templates_;
    std::string label_;
};

// Reads a few JSON values the way the files write them.
engine::Vec3 vec3_of(const Json& j, engine::Vec3 fallback = {});
engine::Color color_of(const Json& j, engine::Color fallback = {});

}  // namespace content::levels

namespace content::levels {

// Game components the level files may name that no code of this build makes yet (none once every
// mission component is in).
std::vector<std::string> unbuilt_components();

}  // namespace content::levels
