/*
 * Gives a renderer a private material on demand, places its mesh in the world, and lists it in the
 * scene's render world while it is on.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include "platform/core/glm_bridge.h"
#include "platform/core/scene_object.h"
#include "platform/render/render_world.h"

namespace engine {

Material& MeshRenderer::own_material() {
    if (!owns_material_) {
        // Only this renderer's pointer moves to the copy; other holders keep the shared material.
        // With none set, the copy starts from the defaults.
        material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
        owns_material_ = true;
    }
    return *material;
}

glm::mat4 MeshRenderer::world_matrix() const {
    return engine::world_matrix(object());
}

Bounds MeshRenderer::world_bounds() const {
    Vec3 at = object().position();
    if (!mesh) return {at, at};
    glm::mat4 m = world_matrix();
    Bounds local = mesh->bounds;
    Bounds out{};
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose max or min on each axis: i = 5 takes max x, min y, max z. All eight
        // corners are needed, since a rotation can make a different one outermost.
        glm::vec4 corner((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                         (i & 4) ? local.max.z : local.min.z, 1);
        Vec3 p = from_glm(glm::vec3(m * corner));
        if (i == 0) {
            out = {p, p};
            continue;
        }
        out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y), std::min(out.min.z, p.z)};
        out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y), std::max(out.max.z, p.z)};
    }
    return out;
}

void MeshRenderer::on_enable() {
    render_world(scene()).add(*this);
}

void MeshRenderer::on_disable() {
    if (auto* world = scene().find_system<RenderWorld>()) world->remove(*this);
}

}  // namespace engine
