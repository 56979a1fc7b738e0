#include "platform/core/glm_bridge.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.h"

namespace engine {

glm::mat4 world_matrix(const SceneObject& object) {
    // An object drawn between physics steps (DrawnPose) takes what it carries along.
    if (const DrawnPose* drawn = object.drawn_pose()) {
        return glm::translate(glm::mat4(1), to_glm(drawn->drawn_position())) *
               glm::mat4_cast(to_glm(drawn->drawn_rotation())) *
               glm::scale(glm::mat4(1), to_glm(object.local_scale()));
    }
    glm::mat4 local = glm::translate(glm::mat4(1), to_glm(object.local_position())) *
                      glm::mat4_cast(to_glm(object.local_rotation())) *
                      glm::scale(glm::mat4(1), to_glm(object.local_scale()));
    return object.parent() ? world_matrix(*object.parent()) * local : local;
}

}  // namespace engine
