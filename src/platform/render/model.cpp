/*
 * Collects parts in a list and turns the list into scene objects. The shape methods make a mesh
 * and append it through add(), which returns the model so that calls can be chained. build() walks
 * the list once, in order, creating an object per part and finding parents by name among those
 * already made. Meshes and materials are held by shared pointers, so everything built from one
 * model shares them, and repainting a material shows on all of it.
 */
#include "platform/render/model.h"

#include <map>

#include "platform/render/mesh_renderer.h"

namespace engine {

Model& Model::add(ModelPart part) {
    parts.push_back(std::move(part));
    return *this;
}

Model& Model::box(std::string name, Vec3 size, std::shared_ptr<Material> material, Vec3 position,
                  Vec3 euler, std::string parent) {
    return add({std::move(name),
                Mesh::box(size),
                std::move(material),
                position,
                euler,
                {1, 1, 1},
                std::move(parent)});
}

Model& Model::cylinder(std::string name, float radius, float height,
                       std::shared_ptr<Material> material, Vec3 position, Vec3 euler,
                       std::string parent) {
    return add({std::move(name),
                Mesh::cylinder(radius, height),
                std::move(material),
                position,
                euler,
                {1, 1, 1},
                std::move(parent)});
}

Model& Model::cone(std::string name, float bottom_radius, float top_radius, float height,
                   std::shared_ptr<Material> material, Vec3 position, Vec3 euler,
                   std::string parent) {
    return add({std::move(name),
                Mesh::cone(bottom_radius, top_radius, height),
                std::move(material),
                position,
                euler,
                {1, 1, 1},
                std::move(parent)});
}

Model& Model::sphere(std::string name, float radius, std::shared_ptr<Material> material,
                     Vec3 position, std::string parent) {
    return add({std::move(name),
                Mesh::sphere(radius),
                std::move(material),
                position,
                {},
                {1, 1, 1},
                std::move(parent)});
}

Model& Model::plane(std::string name, float width, float depth, std::shared_ptr<Material> material,
                    Vec3 position, Vec3 euler, std::string parent) {
    return add({std::move(name),
                Mesh::plane(width, depth),
                std::move(material),
                position,
                euler,
                {1, 1, 1},
                std::move(parent)});
}

Model& Model::pivot(std::string name, Vec3 position, Vec3 euler, std::string parent) {
    // The null mesh makes build() leave out the renderer, so the object is just a transform for
    // other parts to hang under.
    return add({std::move(name), nullptr, nullptr, position, euler, {1, 1, 1}, std::move(parent)});
}

SceneObject& Model::build(Scene& scene, std::string name, SceneObject* parent) const {
    SceneObject& root = scene.create(std::move(name), parent);
    std::map<std::string, SceneObject*, std::less<>> made;
    for (const ModelPart& p : parts) {
        SceneObject* under = &root;
        // Only parts made earlier in this loop can be found, so a hub listed before its wheel ends
        // up under the root.
        if (auto it = made.find(p.parent); !p.parent.empty() && it != made.end())
            under = it->second;
        SceneObject& o = scene.create(p.name, under);
        // These are relative to the parent: a part at y = 1 under an unrotated, unscaled parent at
        // y = 2 sits at y = 3 in the model.
        o.set_local_position(p.position);
        o.set_local_rotation(Quat::euler(p.euler));
        o.set_local_scale(p.scale);
        if (p.mesh) o.add<MeshRenderer>(p.mesh, p.material);
        // emplace keeps the first entry for a repeated name: both objects are created, but later
        // parts naming it hang under the first.
        made.emplace(p.name, &o);
    }
    return root;
}

Template Model::as_template(std::string name) const {
    // The lambda holds its own copy of the model, so it can outlive this one and does not see
    // parts added afterwards.
    return
        [model = *this, name = std::move(name)](Scene& scene, SceneObject* parent) -> SceneObject& {
            return model.build(scene, name, parent);
        };
}

}  // namespace engine
