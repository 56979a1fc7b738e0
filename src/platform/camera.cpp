/*
 * Converts between screen pixels and world points for perspective and orthographic cameras. Each
 * conversion builds a new Basis from the current pose and screen size, so nothing is cached
 * between calls. Rays are built on screen_to_world.
 */
#include "platform/camera.h"

#include <cmath>
#include <numbers>

#include "platform/engine.h"

namespace engine {

const Screen& Camera::screen_info() const {
    return engine().screen();
}

namespace {
struct Basis {
    Vec3 pos, right, up, forward;
    float half_h, half_w;  // of the view at unit distance (perspective) or absolute (ortho)
};
}  // namespace

static Basis basis(const Camera& cam, const Screen& s) {
    Quat r = cam.object().rotation();
    float aspect = s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1;
    // Dividing by 360 halves the angle and turns it into radians: 60 degrees gives tan(30°), about
    // 0.577.
    float half_h = cam.orthographic
                       ? cam.orthographic_size
                       : std::tan(cam.field_of_view * std::numbers::pi_v<float> / 360.0f);
    return {
        cam.object().position(), r * Vec3{1, 0, 0}, r * Vec3{0, 1, 0}, r * Vec3{0, 0, 1}, half_h,
        half_h * aspect};
}

// Screen pixels to normalised view coordinates in [-1, 1], y up.
static Vec2 to_ndc(Vec2 p, const Screen& s) {
    float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // On an 800 by 600 screen, pixel (200, 150) becomes (-0.5, 0.5).
    return {(p.x / w) * 2 - 1, 1 - (p.y / h) * 2};
}

Vec3 Camera::screen_to_world(Vec3 sp) const {
    const Screen& s = screen_info();
    Basis b = basis(*this, s);
    Vec2 n = to_ndc({sp.x, sp.y}, s);
    if (orthographic)
        return b.pos + b.right * (n.x * b.half_w) + b.up * (n.y * b.half_h) + b.forward * sp.z;
    // The forward part has unit length before scaling, so sp.z is depth along the view axis, not
    // distance along the slanted ray.
    return b.pos + (b.forward + b.right * (n.x * b.half_w) + b.up * (n.y * b.half_h)) * sp.z;
}

Vec3 Camera::world_to_screen(Vec3 w) const {
    const Screen& s = screen_info();
    Basis b = basis(*this, s);
    Vec3 d = w - b.pos;
    float depth = dot(d, b.forward);
    float vx = dot(d, b.right), vy = dot(d, b.up);
    // Points behind the camera are divided by a negative depth and come out mirrored, so callers
    // must check the returned z.
    if (!orthographic && depth != 0) {
        vx /= depth;
        vy /= depth;
    }
    float nx = vx / b.half_w, ny = vy / b.half_h;
    float sw = static_cast<float>(s.width), sh = static_cast<float>(s.height);
    return {(nx + 1) / 2 * sw, (1 - ny) / 2 * sh, depth};
}

Ray Camera::screen_point_to_ray(Vec2 p) const {
    if (orthographic) {
        Vec3 origin = screen_to_world({p.x, p.y, near_clip});
        return {origin, object().rotation() * Vec3{0, 0, 1}};
    }
    Vec3 origin = screen_to_world({p.x, p.y, near_clip});
    // The direction comes from the offset between eye and near plane, so near_clip must not be
    // zero.
    return {origin, normalized(origin - object().position())};
}

}  // namespace engine
