#include "content/levels/builder.h"

#include <map>
#include <memory>
#include <sstream>
#include <tuple>

#include "content/models/models.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/colliders.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace content::levels {

namespace {

using engine::Vec3;

// Meshes and materials of one scene, shared by every object that looks the same: a city of a
// thousand boxes holds a few dozen meshes.
class LookCache : public engine::SceneSystem {
  public:
    explicit LookCache(engine::Scene&) {}

    std::shared_ptr<const engine::Mesh> mesh(const ShapeData& s) {
        // Sizes are compared exactly and all three are in the key, so two spheres that differ only
        // in y get separate meshes.
        auto key = std::make_tuple(s.mesh, s.size.x, s.size.y, s.size.z);
        auto& slot = meshes_[key];
        if (!slot) {
            // Where a radius is wanted, x and z are diameters: a cylinder of size {2, 3, 2} gets
            // radius 1 and height 3. An empty or unlisted name gives a box.
            if (s.mesh == "cylinder")
                slot = engine::Mesh::cylinder(s.size.x / 2, s.size.y);
            else if (s.mesh == "cone")
                slot = engine::Mesh::cone(s.size.x / 2, s.size.z / 2, s.size.y);
            else if (s.mesh == "sphere")
                slot = engine::Mesh::sphere(s.size.x / 2);
            else if (s.mesh == "plane")
                slot = engine::Mesh::plane(s.size.x, s.size.z);
            else
                slot = engine::Mesh::box(s.size);
        }
        return slot;
    }

    // Each property set below must also be in the key, or shapes differing in it alone would share
    // the first one's material. The result is shared too: changing it changes every object with
    // the same key.
    std::shared_ptr<engine::Material> material(const ShapeData& s) {
        std::ostringstream key;
        key << s.color.r << ',' << s.color.g << ',' << s.color.b << ',' << s.color.a << ','
            << s.texture << ',' << s.texture_scale.x << ',' << s.texture_scale.y << ',' << s.unlit
            << ',' << s.emission.r << ',' << s.emission.g << ',' << s.emission.b;
        auto& slot = materials_[key.str()];
        if (!slot) {
            slot = engine::Material::make(s.texture.empty() ? "paint" : s.texture, s.color);
            slot->texture = s.texture;
            slot->texture_scale = s.texture_scale;
            slot->unlit = s.unlit;
            if (s.emission.r + s.emission.g + s.emission.b > 0)
                slot->set_color("_EmissionColor", s.emission);
        }
        return slot;
    }

  private:
    std::map<std::tuple<std::string, float, float, float>, std::shared_ptr<const engine::Mesh>>
        meshes_;
    std::map<std::string, std::shared_ptr<engine::Material>> materials_;
};

// A look from the content's model builders for a shape's model kind; false for a kind no builder
// makes (the shape's primitive stands in). Shapes are centred on their object, models stand on
// their origin, so the model is lowered by half the shape's height (a bus's model is centred).
bool build_model(engine::Scene& scene, engine::SceneObject& o, const ShapeData& s) {
    const std::string& kind = s.model;
    const float half = s.size.y / 2;
    // Taken from the object's name, 0 to 6, so an object looks the same each time its level is
    // rebuilt.
    const int variant = static_cast<int>(std::hash<std::string>{}(o.name) % 7);
    engine::SceneObject* look = nullptr;
    if (kind == "house" || kind == "building")
        look = &content::models::building(scene, &o, s.size, variant);
    else if (kind == "firestation")
        look = &content::models::fire_station(scene, &o);
    else if (kind == "tree")
        look = &content::models::tree(scene, &o, s.size.y, variant);
    else if (kind == "child")
        look = &content::models::child(scene, &o, variant);
    else if (kind == "cone")
        look = &content::models::cone(scene, &o);
    else if (kind == "car")
        look = &content::models::traffic_car(scene, &o, variant);
    else if (kind == "coin")
        look = &content::models::coin(scene, &o);
    else if (kind == "ferry")
        look = &content::models::ferry(scene, &o);
    else if (kind.rfind("bus", 0) == 0 && kind.size() == 4)
        look = &content::models::bus(scene, &o, kind[3] - '0');
    if (!look) return false;
    // A tree 6 high is lowered by 3, which puts its foot on the bottom of the shape's box.
    if (kind == "coin")
        look->set_local_position({0, -1, 0});  // the coin stands centred 1 m above its origin
    else if (kind.rfind("bus", 0) != 0 && kind != "ferry" && kind != "child")
        look->set_local_position({0, -half, 0});  // children stand on their object's origin
    return true;
}

// Parking spots (the finish of a parking course, a spot to park in) are drawn as bays; stops
// where children get on or off carry a signpost.
void dress_spots(engine::SceneObject& o) {
    if (o.tag == "FinishParking" || o.tag == "ParkingSpotOnly") {
        if (auto* marker = o.find_child("cubeRenderer"))
            content::models::dress_parking_bay(*marker);
    } else if (o.tag == "pickpoint" || o.tag == "dropPoint" || o.tag == "DinoPark" ||
               o.tag == "ParkingSpot") {
        if (auto* marker = o.find_child("cubeRenderer"))
            content::models::dress_stop_marker(*marker);
    }
    for (auto* c : o.children()) dress_spots(*c);
}

struct Made {
    engine::Component* component;
    const ComponentData* data;
    const ComponentMaker* maker;
};

// A kind other than sphere or capsule becomes a box. Trigger and centre are common to all three
// and are set through the base pointer.
void add_collider(engine::SceneObject& o, const ColliderData& c) {
    engine::Collider* col = nullptr;
    if (c.kind == "sphere") {
        auto& s = o.add<engine::SphereCollider>();
        s.set_radius(c.radius);
        col = &s;
    } else if (c.kind == "capsule") {
        auto& s = o.add<engine::CapsuleCollider>();
        s.set_radius(c.radius);
        s.set_height(c.height);
        col = &s;
    } else {
        auto& s = o.add<engine::BoxCollider>();
        s.set_size(c.size);
        col = &s;
    }
    col->set_trigger(c.trigger);
    col->set_center(c.center);
}

engine::SceneObject& build_objects(engine::Scene& scene, const Node& n, engine::SceneObject* parent,
                                   std::vector<Made>& pending, const Linker& linker) {
    auto& o = scene.create(n.name, parent);
    o.tag = n.tag;
    o.set_local_position(n.position);
    o.set_local_rotation(engine::Quat::euler(n.euler));
    o.set_local_scale(n.scale);
    // A model's parts come after the object's own children, so "first child" keeps meaning
    // the file's first child.
    const bool modelled = n.shape && !n.shape->model.empty();
    if (n.shape && !modelled) {
        auto& cache = scene.system<LookCache>();
        auto& r = o.add<engine::MeshRenderer>(cache.mesh(*n.shape), cache.material(*n.shape));
        r.cast_shadows = n.shape->cast_shadows;
    }
    for (const auto& c : n.colliders) add_collider(o, c);
    for (const auto& c : n.components) {
        const ComponentMaker* maker = component_maker(c.type);
        if (!maker) {
            // An unknown component is reported and left out; the rest of the object is still
            // built.
            linker.fault(o.path() + ": no code builds the component " + c.type);
            continue;
        }
        // The entry points into the Node tree, so that tree must neither move nor die before
        // finish has run.
        pending.push_back({&maker->add(o), &c, maker});
    }
    for (const auto& c : n.children) build_objects(scene, c, &o, pending, linker);
    // The primitive is the fallback when no builder knows the model kind; with no mesh name
    // either, the object stays without a look.
    if (modelled && !build_model(scene, o, *n.shape)) {
        auto& cache = scene.system<LookCache>();
        if (!n.shape->mesh.empty())
            o.add<engine::MeshRenderer>(cache.mesh(*n.shape), cache.material(*n.shape));
    }
    if (!n.active) o.set_active(false);
    return o;
}

}  // namespace

TreeBuild::TreeBuild(engine::Scene& scene, const Node& root, engine::SceneObject* parent,
                     Linker::Templates templates, std::string label)
    : templates_(std::move(templates)), linker_(scene, nullptr, templates_, std::move(label)) {
    std::vector<Made> pending;
    // The linker starts without a root and gets it here, before finish runs the first setter that
    // could look up a path.
    root_ = &build_objects(scene, root, parent, pending, linker_);
    linker_.set_root(*root_);
    // Pending is private to TreeBuild and build_objects is a free function, so the list is
    // gathered as Made and copied over.
    for (const auto& p : pending) pending_.push_back({p.component, p.data, p.maker});
}

void TreeBuild::finish() {
    if (finished_) return;
    finished_ = true;
    for (const Pending& p : pending_) {
        // Checked data never throws here; data with faults (logged when read) builds what it can.
        try {
            if (p.maker->set) p.maker->set(*p.component, p.data->fields, linker_);
        } catch (const Json::exception& e) {
            linker_.fault(p.component->object().path() + ": " + p.data->type + ": " + e.what());
        }
        if (p.data->fields.contains("enabled") && p.data->fields["enabled"].is_boolean())
            p.component->set_enabled(p.data->fields["enabled"].get<bool>());
    }
    if (root_) dress_spots(*root_);
}

engine::SceneObject& build_tree(engine::Scene& scene, const Node& root, engine::SceneObject* parent,
                                const Linker::Templates& templates, const std::string& label) {
    TreeBuild build(scene, root, parent, templates, label);
    build.finish();
    return build.root();
}

Linker::Templates make_templates(const std::vector<std::pair<std::string, Node>>& shared,
                                 const std::vector<std::pair<std::string, Node>>& own) {
    Linker::Templates out;
    auto add = [&](const std::pair<std::string, Node>& t) {
        // The maker shares ownership of its own copy of the node, so it can spawn long after the
        // parsed file is gone.
        auto node = std::make_shared<const Node>(t.second);
        std::string name = t.first;
        out[t.first] = [node, name](engine::Scene& s,
                                    engine::SceneObject* parent) -> engine::SceneObject& {
            // A template's own fields name objects inside it; it names no other template.
            static const Linker::Templates none;
            return build_tree(s, *node, parent, none, "template " + name);
        };
    };
    // The file's own templates come second, so one with the same name replaces the shared one.
    for (const auto& t : shared) add(t);
    for (const auto& t : own) add(t);
    return out;
}

}  // namespace content::levels
