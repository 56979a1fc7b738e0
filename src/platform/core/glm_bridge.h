#pragma once

// Conversions between the engine's small value types and glm, which does the matrix work
// (projections, inverses, object transforms) for headless code and the window alike.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/math.h"

namespace engine {

class SceneObject;

inline glm::vec3 to_glm(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::quat to_glm(Quat q) {
    return glm::quat(q.w, q.x, q.y, q.z);
}
inline glm::vec4 to_glm(Color c) {
    return {c.r, c.g, c.b, c.a};
}
inline Vec3 from_glm(glm::vec3 v) {
    return {v.x, v.y, v.z};
}

// The object's local-to-world matrix: its parents' transforms, then its own (translation,
// rotation, scale). An object with a drawn pose (and what it carries) is drawn there.
glm::mat4 world_matrix(const SceneObject& object);

}  // namespace engine
