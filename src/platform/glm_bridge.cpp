#include "platform/glm_bridge.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene_object.h"

namespace engine {

glm::mat4 world_matrix(const SceneObject& object) {
    glm::mat4 local = glm::translate(glm::mat4(1), to_glm(object.local_position)) *
                      glm::mat4_cast(to_glm(object.local_rotation)) *
                      glm::scale(glm::mat4(1), to_glm(object.local_scale));
    return object.parent() ? world_matrix(*object.parent()) * local : local;
}

}  // namespace engine
