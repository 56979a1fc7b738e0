#include "platform/glm_bridge.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene_object.h"
#include "platform/vehicle.h"

namespace engine {

glm::mat4 world_matrix(const SceneObject& object) {
    // A driven vehicle is drawn between its last two fixed steps (vehicle.h), so the 50 Hz
    // physics shows no judder in a 60 Hz frame; whatever it carries goes along.
    if (const auto* vehicle = object.get<Vehicle>()) {
        return glm::translate(glm::mat4(1), to_glm(vehicle->render_position())) *
               glm::mat4_cast(to_glm(vehicle->render_rotation())) *
               glm::scale(glm::mat4(1), to_glm(object.local_scale()));
    }
    glm::mat4 local = glm::translate(glm::mat4(1), to_glm(object.local_position())) *
                      glm::mat4_cast(to_glm(object.local_rotation())) *
                      glm::scale(glm::mat4(1), to_glm(object.local_scale()));
    return object.parent() ? world_matrix(*object.parent()) * local : local;
}

}  // namespace engine
