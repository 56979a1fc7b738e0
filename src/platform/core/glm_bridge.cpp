#include "platform/core/glm_bridge.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.h"

namespace engine {

glm::mat4 world_matrix(const SceneObject& object) {
    // An object drawn between physics steps (DrawnPose) takes what it carries along.
    // Its drawn place and turn are in the world; its size is still its parents' times its own.
    if (const DrawnPose* drawn = object.drawn_pose()) {
        Vec3 size = object.local_scale();
        for (const SceneObject* p = object.parent(); p; p = p->parent())
            size = scale(p->local_scale(), size);
        return glm::translate(glm::mat4(1), to_glm(drawn->drawn_position())) *
               glm::mat4_cast(to_glm(drawn->drawn_rotation())) *
               glm::scale(glm::mat4(1), to_glm(size));
    }
    glm::mat4 local = glm::translate(glm::mat4(1), to_glm(object.local_position())) *
                      glm::mat4_cast(to_glm(object.local_rotation())) *
                      glm::scale(glm::mat4(1), to_glm(object.local_scale()));
    return object.parent() ? world_matrix(*object.parent()) * local : local;
}

}  // namespace engine
