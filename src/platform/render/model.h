#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace engine {

// A model made of primitive parts (a bus of boxes and wheels, a tree of a trunk and a cone),
// built into a scene as an object with one child object per part. Parts can hang under an
// earlier part by name (a hub on its wheel), so code can later turn or hide that part by name.
struct ModelPart {
    std::string name;
    std::shared_ptr<const Mesh> mesh;  // none: an empty pivot (a wheel's steering joint)
    std::shared_ptr<Material> material;
    Vec3 position{};
    Vec3 euler{};  // degrees, as SceneObject::set_euler
    Vec3 scale{1, 1, 1};
    std::string parent;  // an earlier part's name; empty: the model's root
};

class Model {
  public:
    std::vector<ModelPart> parts;

    Model& add(ModelPart part);
    Model& box(std::string name, Vec3 size, std::shared_ptr<Material> material, Vec3 position,
               Vec3 euler = {}, std::string parent = {});
    // A wheel-like cylinder lies along x when euler is {0, 0, 90}.
    Model& cylinder(std::string name, float radius, float height,
                    std::shared_ptr<Material> material, Vec3 position, Vec3 euler = {},
                    std::string parent = {});
    Model& cone(std::string name, float bottom_radius, float top_radius, float height,
                std::shared_ptr<Material> material, Vec3 position, Vec3 euler = {},
                std::string parent = {});
    Model& sphere(std::string name, float radius, std::shared_ptr<Material> material, Vec3 position,
                  std::string parent = {});
    Model& plane(std::string name, float width, float depth, std::shared_ptr<Material> material,
                 Vec3 position, Vec3 euler = {}, std::string parent = {});
    Model& pivot(std::string name, Vec3 position, Vec3 euler = {}, std::string parent = {});

    // Builds the model as `name` under `parent`. A part naming an unknown parent hangs under the
    // root.
    SceneObject& build(Scene& scene, std::string name, SceneObject* parent = nullptr) const;
    // A template that builds the model (for Scene::instantiate).
    Template as_template(std::string name) const;
};

}  // namespace engine
