/*
 * Reads a light's direction from its object's rotation and lists the light in the scene's render
 * world while it is on.
 */
#include "platform/render/light.h"

#include "platform/core/scene_object.h"
#include "platform/render/render_world.h"

namespace engine {

Vec3 Light::direction() const {
    return object().rotation() * Vec3{0, 0, 1};
}

void Light::on_enable() {
    render_world(scene()).add(*this);
}

void Light::on_disable() {
    if (auto* world = scene().find_system<RenderWorld>()) world->remove(*this);
}

}  // namespace engine
