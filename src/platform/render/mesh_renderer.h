#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace engine {

// Draws a mesh with a material at its object's transform, while the object is active and the
// renderer enabled (set_enabled(false) hides it and keeps it).
class MeshRenderer : public Component {
  public:
    using registered_as =
        MeshRenderer;  // scene.registry<MeshRenderer>(); what is on: render_world(scene)
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> m, std::shared_ptr<Material> mat)
        : mesh(std::move(m)), material(std::move(mat)) {}

    std::shared_ptr<const Mesh> mesh;
    // Shared: changing it changes every renderer that holds it.
    std::shared_ptr<Material> material;
    bool cast_shadows = true;

    // This renderer's own material: a copy made on the first call, so that a change (a marker
    // turned green) touches this renderer only. Later calls return the same copy.
    Material& own_material();

    glm::mat4 world_matrix() const;
    // Axis-aligned world bounds of the transformed mesh (empty at the object's position without
    // a mesh).
    Bounds world_bounds() const;

  protected:
    void on_enable() override;
    void on_disable() override;

  private:
    bool owns_material_ = false;
};

}  // namespace engine
