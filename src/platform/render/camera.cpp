#include "platform/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/glm_bridge.h"

namespace engine {

const Screen& Camera::screen_info() const {
    return engine().screen();
}

float Camera::aspect() const {
    const Screen& s = screen_info();
    return s.width > 0 && s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height)
                                       : 1.0f;
}

// The view and projection are built in double precision: a round trip through a far plane of a
// thousand units must land back on the pixel it started from.
static glm::dmat4 view_of(const SceneObject& o) {
    glm::dmat4 rotation = glm::mat4_cast(glm::dquat(to_glm(o.rotation())));
    Vec3 p = o.position();
    return glm::transpose(rotation) * glm::translate(glm::dmat4(1), -glm::dvec3(p.x, p.y, p.z));
}

static glm::dmat4 projection_of(const Camera& c, double aspect) {
    double near_plane = c.near_clip;
    double far_plane = std::max<double>(c.far_clip, near_plane + 1e-3);
    const glm::dmat4 flip = glm::scale(glm::dmat4(1), glm::dvec3(c.mirrored ? -1 : 1, 1, 1));
    if (c.orthographic) {
        double h = c.orthographic_size, w = h * aspect;
        return flip * glm::orthoLH_NO(-w, w, -h, h, near_plane, far_plane);
    }
    return flip * glm::perspectiveLH_NO(glm::radians(double(c.field_of_view)), aspect, near_plane,
                                        far_plane);
}

glm::mat4 Camera::view_matrix() const {
    return glm::mat4(view_of(object()));
}

glm::mat4 Camera::projection_matrix(float view_aspect) const {
    return glm::mat4(projection_of(*this, view_aspect > 0 ? view_aspect : 1.0f));
}

glm::dmat4 Camera::view_projection() const {
    return projection_of(*this, aspect()) * view_of(object());
}

namespace {
// Screen pixels to normalised device coordinates in [-1, 1], y up.
glm::dvec2 to_ndc(Vec2 p, const Screen& s) {
    double w = std::max(s.width, 1), h = std::max(s.height, 1);
    return {(p.x / w) * 2 - 1, 1 - (p.y / h) * 2};
}

glm::dvec3 unproject(const glm::dmat4& inverse_view_projection, glm::dvec2 ndc, double ndc_z) {
    glm::dvec4 p = inverse_view_projection * glm::dvec4(ndc, ndc_z, 1);
    return glm::dvec3(p) / p.w;
}
}  // namespace

Vec3 Camera::screen_to_world(Vec3 sp) const {
    glm::dmat4 inverse = glm::inverse(view_projection());
    glm::dvec2 ndc = to_ndc({sp.x, sp.y}, screen_info());
    // The point on the near plane under the pixel, then along the pixel's line of sight to the
    // asked depth (which may be anywhere, even behind the camera).
    glm::dvec3 on_near = unproject(inverse, ndc, -1);
    glm::dvec3 forward = glm::dquat(to_glm(object().rotation())) * glm::dvec3(0, 0, 1);
    glm::dvec3 point;
    if (orthographic) {
        point = on_near + forward * (double(sp.z) - near_clip);
    } else {
        Vec3 eye = object().position();
        glm::dvec3 origin(eye.x, eye.y, eye.z);
        glm::dvec3 per_unit_depth = (on_near - origin) / double(near_clip);
        point = origin + per_unit_depth * double(sp.z);
    }
    return {static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z)};
}

Vec3 Camera::world_to_screen(Vec3 w) const {
    const Screen& s = screen_info();
    glm::dvec4 clip = view_projection() * glm::dvec4(w.x, w.y, w.z, 1);
    // A point in the camera's own plane has no perspective: leave it undivided.
    double divide = (!orthographic && clip.w != 0) ? clip.w : 1;
    glm::dvec2 ndc = glm::dvec2(clip) / divide;
    double depth = (view_of(object()) * glm::dvec4(w.x, w.y, w.z, 1)).z;
    double sw = s.width, sh = s.height;
    return {static_cast<float>((ndc.x + 1) / 2 * sw), static_cast<float>((1 - ndc.y) / 2 * sh),
            static_cast<float>(depth)};
}

Ray Camera::screen_point_to_ray(Vec2 p) const {
    Vec3 origin = screen_to_world({p.x, p.y, near_clip});
    if (orthographic) return {origin, object().rotation() * Vec3{0, 0, 1}};
    return {origin, normalized(origin - object().position())};
}

Camera* main_camera(const Scene& scene) {
    Camera* first = nullptr;
    const Registry<Camera>* cameras = scene.find_registry<Camera>();
    if (!cameras) return nullptr;
    for (Camera* cam : *cameras) {
        if (!cam->is_active_and_enabled() || cam->overlay) continue;
        if (cam->main) return cam;
        if (!first) first = cam;
    }
    return first;
}

}  // namespace engine
